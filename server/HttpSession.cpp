/*
 * Carries a connection through its requests: header, body, the service's answer, then the next
 * header or the close. Every asynchronous step captures a shared pointer to its session, and these
 * captures are what keep it alive, since the host's set holds bare pointers; a session that starts
 * no further step is destroyed and leaves the set. A deadline is set on the TCP layer before a
 * step waits on the peer. Stopping works from two sides: idle sessions have their read cancelled,
 * while busy ones find the host's flag when they send or turn to the next request.
 */
#include "server/HttpSession.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "server/AccessLog.h"
#include "server/ChallengeUpload.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Clock = std::chrono::steady_clock;

constexpr auto handshakeTimeout = std::chrono::seconds(10);
constexpr auto idleTimeout = std::chrono::seconds(60);  // keep-alive wait for the next request
constexpr auto transferTimeout =
    std::chrono::seconds(60);  // a whole upload on a slow phone, or a download
constexpr auto lingerTimeout = std::chrono::seconds(2);  // draining a refused upload before closing
constexpr std::uint32_t headerLimit = 16 * 1024;

// Beast's HTTP errors share one category, so one sample value finds it. Limits, end of stream and
// partial messages match too, which is why Refuse sorts those out itself.
bool IsParseError(const beast::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_target).category();
}

template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
  public:
    Session(Stream stream, SessionHost& host, std::string remote, ConnectionLimits::Ticket ticket)
        : stream(std::move(stream)),
          host(host),
          remote(std::move(remote)),
          ticket(std::move(ticket)) {
        // The set has no lock, so a session must be constructed on its host's thread; MoveTo
        // therefore builds the new one inside the posted function.
        host.sessions.insert(this);
    }
    ~Session() override { host.sessions.erase(this); }

    void Start() {
        if constexpr (isTls) {
            // A handshake counts as idle: Stop may cancel it, the handler then gets an error and
            // closes.
            state = State::Idle;
            Tcp().expires_after(handshakeTimeout);
            stream.async_handshake(asio::ssl::stream_base::server,
                                   [self = this->shared_from_this()](beast::error_code error) {
                                       if (error) return self->Tcp().close();
                                       self->ReadHeader();
                                   });
        } else {
            ReadHeader();
        }
    }

    void Stop() override {
        // The cancelled read completes with an error that Refuse answers by closing. A busy
        // session is left alone here and winds down through Send and ReadHeader.
        if (IsIdle()) Tcp().cancel();
    }
    bool IsIdle() const override {
        // Bytes of a following request may already lie in the buffer before the parser has seen
        // them, so both are checked. The parser is still null during a TLS handshake.
        return state == State::Idle && buffer.size() == 0 && (!parser || !parser->got_some());
    }

  private:
    // Chosen at compile time: MoveTo is not instantiated for TLS, whose stream cannot be built
    // from a socket alone.
    static constexpr bool isTls = !std::is_same_v<Stream, beast::tcp_stream>;
    // Idle lasts until a header is complete or refused, Busy until the answer is sent, Closing
    // from then until the socket closes.
    enum class State { Idle, Busy, Closing };
    using Parser = http::request_parser<http::string_body>;

    beast::tcp_stream& Tcp() { return beast::get_lowest_layer(stream); }

    void ReadHeader() {
        state = State::Idle;
        // Reached after an answer or a handshake, so a session that was not idle when the host
        // stopped ends here at the latest.
        if (host.isStopping) return Tcp().close();
        // A parser reads a single message, so each request gets a new one. The buffer stays, as it
        // may hold the start of that request.
        parser = std::make_unique<Parser>();
        parser->header_limit(headerLimit);
        parser->body_limit(maxUploadBytes);
        // Set once for the wait and the header together; a header that trickles in does not extend
        // it.
        Tcp().expires_after(idleTimeout);
        http::async_read_header(
            stream, buffer, *parser,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                self->OnHeader(error);
            });
    }

    void OnHeader(beast::error_code error) {
        if (error) return Refuse(error);
        BeginRequest();
        // Upload threads have no uploadThreads of their own, so a moved connection stays where it
        // is, later requests included.
        if constexpr (!isTls) {
            if (host.uploadThreads && method == "POST" && path == "/SaveChallenge.php")
                return MoveTo(host.uploadThreads->Next());
        }
        ReadRest();
    }

    // The connection, its request half read, goes on on `target`'s thread
    // (plain TCP only: a TLS session cannot leave its stream).
    void MoveTo(SessionHost& target) {
        beast::error_code error;
        // Read before the release, after which the socket no longer has an endpoint to ask.
        const auto protocol = Tcp().socket().local_endpoint(error).protocol();
        const auto descriptor = error ? -1 : Tcp().socket().release(error);
        if (error) return Tcp().close();
        // From here the posted function holds the descriptor and the ticket, so the connection
        // keeps its one place in the limits. The old session has no operation pending and ends
        // once its handler returns.
        asio::post(target.ioContext, [&target, descriptor, protocol, remote = std::move(remote),
                                      ticket = std::move(ticket), buffer = std::move(buffer),
                                      parser = std::move(parser), method = std::move(method),
                                      path = std::move(path), started = started]() mutable {
            asio::ip::tcp::socket socket(target.ioContext);
            beast::error_code error;
            socket.assign(protocol, descriptor, error);
            // No socket has taken the descriptor yet, so it must be closed by hand.
            if (error) return static_cast<void>(::close(descriptor));
            auto moved = std::make_shared<Session>(Stream(std::move(socket)), target,
                                                   std::move(remote), std::move(ticket));
            // Without this, a refused body would make SendError begin the request again and
            // restart its clock.
            moved->state = State::Busy;
            moved->buffer = std::move(buffer);
            moved->parser = std::move(parser);
            moved->method = std::move(method);
            moved->path = std::move(path);
            moved->started = started;
            moved->ReadRest();
        });
    }

    // After the header: the body, once the client is told to send it.
    void ReadRest() {
        const Request& request = parser->get();
        bool expectsContinue = beast::iequals(request[http::field::expect], "100-continue");
        if (expectsContinue && !parser->is_done()) {
            // Clients that ask (curl does for large uploads) wait for this before sending the body.
            continueResponse =
                http::response<http::empty_body>(http::status::continue_, request.version());
            Tcp().expires_after(transferTimeout);
            return http::async_write(
                stream, continueResponse,
                [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                    if (error) return self->Tcp().close();
                    self->ReadBody();
                });
        }
        ReadBody();
    }

    void ReadBody() {
        // A request without a body is complete with its header.
        if (parser->is_done()) return Dispatch(parser->release());
        Tcp().expires_after(transferTimeout);
        // What remains for the parser is chunked bodies, whose size is checked against the limit
        // as they arrive.
        if (auto length = parser->content_length(); length && !parser->chunked())
            return ReadKnownLength(static_cast<std::size_t>(*length));
        http::async_read(stream, buffer, *parser,
                         [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                             if (error) return self->Refuse(error);
                             self->Dispatch(self->parser->release());
                         });
    }

    // A body whose length the header gave (every upload, 1.3 MB for a full
    // race) goes straight into its string in reads as large as the socket
    // has, not through the parser 64 KiB at a time: a third of an upload
    // thread's time. The parser has checked the length against its limit.
    void ReadKnownLength(std::size_t length) {
        // The request moves to a member because the read below writes into its body after this
        // method has returned.
        pending = parser->release();
        std::string& body = pending.body();
        body.resize(length);
        // With a length of 1,000,000 and 6,000 bytes already buffered, 6,000 are copied and
        // 994,000 read from the socket. If the buffer holds more than the body, the surplus stays
        // there for the next request.
        const std::size_t buffered = std::min(buffer.size(), length);
        asio::buffer_copy(asio::buffer(body.data(), buffered), buffer.data());
        buffer.consume(buffered);
        asio::async_read(stream, asio::buffer(body.data() + buffered, length - buffered),
                         [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                             if (error) return self->Tcp().close();
                             self->Dispatch(std::move(self->pending));
                         });
    }

    void Dispatch(Request request) {
        if (request.method() == http::verb::post && path == "/SaveChallenge.php") {
            // A non-zero result is the number of seconds to wait. The body has been read by now,
            // so the connection can carry on after the refusal.
            if (int wait = host.uploadLimit.Take(remote, Clock::now()))
                return Send(TooManyUploads(request, wait));
        }
        // An upload is answered from the upload threads: back to this connection's thread to
        // send. The tracked executor keeps that thread running until then, even when stopping.
        auto thread =
            asio::prefer(host.ioContext.get_executor(), asio::execution::outstanding_work.tracked);
        host.service.Handle(std::move(request),
                            [self = this->shared_from_this(), thread](Response answer) {
                                // Send touches the stream and the host's state without locks, so
                                // the answer is posted even if the service gives it at once.
                                asio::post(thread, [self, answer = std::move(answer)]() mutable {
                                    self->Send(std::move(answer));
                                });
                            });
    }

    // Answers a request that cannot be read to the end, if an answer still
    // makes sense, and closes.
    void Refuse(beast::error_code error) {
        // Both limits belong to the parse error category and must be tested before the general
        // case, or they would be answered with 400.
        if (error == http::error::body_limit)
            return SendError(http::status::payload_too_large, "upload too large");
        if (error == http::error::header_limit)
            return SendError(http::status::request_header_fields_too_large,
                             "request header too large");
        if (IsParseError(error) && error != http::error::end_of_stream &&
            error != http::error::partial_message)
            return SendError(http::status::bad_request, "malformed request");
        // Time-outs, cancelled reads and peers that left end here without an answer.
        Tcp().close();
    }

    // Notes what the log line needs; a request line cut short by an error
    // shows as "-".
    void BeginRequest() {
        state = State::Busy;
        started = Clock::now();
        const Request& request = parser->get();
        // Copied, because the request is handed to the service long before the log line is
        // written.
        method = request.method_string().empty() ? "-" : std::string(request.method_string());
        // "/SaveChallenge.php?a=1" becomes "/SaveChallenge.php"; without a question mark the whole
        // target is kept.
        path = request.target().empty()
                   ? "-"
                   : std::string(request.target().substr(0, request.target().find('?')));
    }

    static Response TooManyUploads(const Request& request, int retryAfterSeconds) {
        Response response(http::status::too_many_requests, request.version());
        response.set(http::field::server, "gravcart-server");
        response.set(http::field::content_type, "text/plain; charset=utf-8");
        response.set(http::field::retry_after, std::to_string(retryAfterSeconds));
        response.body() = SharedText("too many uploads from this address");
        response.keep_alive(request.keep_alive());
        response.prepare_payload();
        return response;
    }

    void SendError(http::status status, const char* reason) {
        // A header error comes before BeginRequest has run, and the fields would still describe
        // the previous request.
        if (state != State::Busy) BeginRequest();
        Response response(status, 11);
        response.set(http::field::server, "gravcart-server");
        response.set(http::field::content_type, "text/plain; charset=utf-8");
        response.body() = SharedText(reason);
        // The rest of the request may be unread, so the start of a next one could not be found.
        response.keep_alive(false);
        response.prepare_payload();
        Send(std::move(response));
    }

    void Send(Response answer) {
        // The write refers to the response until it completes, hence a member rather than a local.
        response = std::move(answer);
        if (host.isStopping) response.keep_alive(false);
        Tcp().expires_after(transferTimeout);
        http::async_write(stream, response,
                          [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                              self->OnSent(error);
                          });
    }

    void OnSent(beast::error_code error) {
        double milliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        // Failed writes are logged too, with the status and full body size that were meant to go
        // out.
        LogAccess({.method = method,
                   .path = path,
                   .status = response.result_int(),
                   .bytes = SharedTextBody::size(response.body()),
                   .milliseconds = milliseconds,
                   .remote = remote,
                   .gzip = response[http::field::content_encoding] == "gzip"});
        if (error) return Tcp().close();
        if (!response.keep_alive()) return Close();
        // Lets go of the answer, so that a connection waiting for its next request does not hold
        // on to it.
        response = {};
        ReadHeader();
    }

    // Ends the connection so that the peer reads the last response: TLS says
    // goodbye; plain TCP stops sending and drains what the peer still sends
    // (a refused upload), since closing with unread data would reset the
    // connection and lose the response.
    void Close() {
        state = State::Closing;
        // Drain does not renew this, so a peer that keeps sending is cut off after two seconds.
        Tcp().expires_after(lingerTimeout);
        if constexpr (isTls) {
            stream.async_shutdown(
                [self = this->shared_from_this()](beast::error_code) { self->Tcp().close(); });
        } else {
            beast::error_code ignored;
            Tcp().socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
            Drain();
        }
    }

    void Drain() {
        Tcp().async_read_some(asio::buffer(discard), [self = this->shared_from_this()](
                                                         beast::error_code error, std::size_t) {
            if (error) return self->Tcp().close();
            self->Drain();
        });
    }

    Stream stream;
    // Must outlive the session, whose destructor still reaches into the host's set.
    SessionHost& host;
    std::string remote;
    ConnectionLimits::Ticket ticket;
    State state = State::Idle;
    beast::flat_buffer buffer;
    std::unique_ptr<Parser> parser;
    Request pending;  // a request whose body is being read past the parser
    http::response<http::empty_body> continueResponse;
    Response response;
    std::string method, path;
    Clock::time_point started;
    std::array<char, 16 * 1024> discard;
};

}  // namespace

void StartSession(asio::ip::tcp::socket socket, std::string remote, ConnectionLimits::Ticket ticket,
                  SessionHost& host) {
    beast::error_code error;
    // Sends small answers without waiting for earlier data to be acknowledged; a failure costs
    // only speed, so it is ignored.
    socket.set_option(asio::ip::tcp::no_delay(true), error);
    if (host.tls) {
        using TlsStream = beast::ssl_stream<beast::tcp_stream>;
        std::make_shared<Session<TlsStream>>(TlsStream(std::move(socket), *host.tls), host,
                                             std::move(remote), std::move(ticket))
            ->Start();
    } else {
        // Start needs a shared pointer to exist already, so it cannot be called from the
        // constructor.
        std::make_shared<Session<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), host,
                                                     std::move(remote), std::move(ticket))
            ->Start();
    }
}

void EvictIdle(SessionHost& host, std::size_t count) {
    std::vector<SessionBase*> sessions(host.sessions.begin(), host.sessions.end());
    for (SessionBase* session : sessions) {
        if (count == 0) return;
        // Busy sessions do not use up the count: with a count of 2 and idle sessions among busy
        // ones, up to two idle ones are closed, in the set's order rather than by age.
        if (!session->IsIdle()) continue;
        session->Stop();
        --count;
    }
}

void StopSessions(SessionHost& host) {
    // This flag is what reaches the busy sessions, on which Stop does nothing, and any connection
    // started later.
    host.isStopping = true;
    // Stop may end a session, which leaves the set: walk a copy.
    std::vector<SessionBase*> sessions(host.sessions.begin(), host.sessions.end());
    for (SessionBase* session : sessions) session->Stop();
}

}  // namespace server
