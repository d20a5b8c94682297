#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace server {

// A response body held by shared pointer: a download is written straight
// from the store's cached copy of a stored body, which several connections
// may be sending at once, instead of from a 0.5 MB copy of its own. An unset
// body is empty. Write-only: the server never parses responses.
struct SharedTextBody {
    using value_type = std::shared_ptr<const std::string>;

    static std::uint64_t size(const value_type& body) { return body ? body->size() : 0; }

    class writer {
      public:
        using const_buffers_type = boost::asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(const boost::beast::http::header<isRequest, Fields>&, const value_type& body)
            : body(body) {}
        void init(boost::beast::error_code& error) { error = {}; }
        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& error) {
            error = {};
            if (!body || body->empty()) return boost::none;
            return std::make_pair(const_buffers_type(body->data(), body->size()), false);
        }

      private:
        const value_type& body;
    };
};

// A body of its own for a short answer.
inline SharedTextBody::value_type SharedText(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

}  // namespace server
