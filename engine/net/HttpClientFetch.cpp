// The browser's HttpClient, on emscripten_fetch (XMLHttpRequest underneath).
// The browser calls back between frames; completions are queued there and
// handed to their requests in Poll, at frame begin, as the libcurl client
// hands them over. The browser asks for and decodes compressed answers
// itself, so the caller sees the same decoded bytes as natively. It chooses
// the User-Agent too: a page may not set that header.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequestState.h"

namespace engine {

namespace {

// Everything a fetch points into, alive until the browser has called back.
struct Transfer {
    std::string url;
    std::string postBody;
    double timeoutSeconds = 0;
    double startedMs = 0;
    std::shared_ptr<HttpRequest::State> state;
};

// What the browser answered, read out before the fetch is closed.
HttpResponse Finish(const Transfer& transfer, const emscripten_fetch_t& fetch) {
    HttpResponse response;
    response.status = fetch.status;
    const bool answered = fetch.status != 0;
    if (answered && fetch.numBytes > HttpClient::kMaxResponseBytes) {
        response.error =
            "response larger than " + std::to_string(HttpClient::kMaxResponseBytes) + " bytes";
    } else if (answered) {
        response.success = fetch.status < 400;
        if (fetch.data) response.body.assign(fetch.data, static_cast<size_t>(fetch.numBytes));
        if (!response.success) response.error = "HTTP " + std::to_string(fetch.status);
    } else if (transfer.timeoutSeconds > 0 &&
               emscripten_get_now() - transfer.startedMs >= transfer.timeoutSeconds * 1000) {
        response.error = "timed out after " +
                         std::to_string(static_cast<long>(transfer.timeoutSeconds * 1000)) + " ms";
    } else {
        // A refusal, an unknown host, a cross-origin refusal and (under a
        // headless browser's virtual clock) a time-out all look alike here.
        response.error = "no answer from " + transfer.url;
    }
    return response;
}

}  // namespace

struct HttpClient::Impl {
    struct Running {
        emscripten_fetch_t* fetch = nullptr;
        std::unique_ptr<Transfer> transfer;
    };
    std::unordered_map<unsigned, Running> transfers;  // by fetch id
    std::deque<std::pair<std::shared_ptr<HttpRequest::State>, HttpResponse>> finished;
    bool isClosing = false;

    // The browser's callback, between frames, whatever the status: only
    // queues. Closing a fetch in flight calls it too, from the destructor.
    static void Complete(emscripten_fetch_t* fetch) {
        auto& impl = *static_cast<Impl*>(fetch->userData);
        if (impl.isClosing) return;
        if (auto it = impl.transfers.find(fetch->id); it != impl.transfers.end()) {
            impl.finished.emplace_back(it->second.transfer->state,
                                       Finish(*it->second.transfer, *fetch));
            impl.transfers.erase(it);
        }
        emscripten_fetch_close(fetch);
    }
};

HttpClient::HttpClient(Engine&) : impl_(std::make_unique<Impl>()) {}

// Cancels what is still running, so that no callback finds the client gone.
HttpClient::~HttpClient() {
    impl_->isClosing = true;
    for (auto& [id, running] : impl_->transfers) emscripten_fetch_close(running.fetch);
}

void HttpClient::SetUserAgent(std::string) {}

HttpRequest HttpClient::Start(std::string url, std::string postBody, bool isPost,
                              double timeoutSeconds) {
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                               nullptr};
    auto state = std::make_shared<HttpRequest::State>();
    auto transfer = std::make_unique<Transfer>();
    transfer->url = std::move(url);
    transfer->postBody = std::move(postBody);
    transfer->timeoutSeconds = timeoutSeconds;
    transfer->startedMs = emscripten_get_now();
    transfer->state = state;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, isPost ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.userData = impl_.get();
    attr.onsuccess = Impl::Complete;
    attr.onerror = Impl::Complete;
    if (timeoutSeconds > 0) {
        attr.timeoutMSecs = static_cast<unsigned long>(std::ceil(timeoutSeconds * 1000));
    }
    if (isPost) {
        attr.requestHeaders = kFormHeaders;
        attr.requestData = transfer->postBody.data();
        attr.requestDataSize = transfer->postBody.size();
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, transfer->url.c_str());
    if (!fetch) {
        state->done = true;
        state->response.error = "the browser refused the request to " + transfer->url;
        return HttpRequest(state);
    }
    impl_->transfers.emplace(fetch->id, Impl::Running{fetch, std::move(transfer)});
    return HttpRequest(state);
}

std::size_t HttpClient::InFlightCount() const {
    return impl_->transfers.size() + impl_->finished.size();
}

void HttpClient::Poll() {
    while (!impl_->finished.empty()) {
        auto [state, response] = std::move(impl_->finished.front());
        impl_->finished.pop_front();
        state->response = std::move(response);
        state->done = true;
    }
}

// The page's thread must never block: the browser delivers the network's
// news only between frames.
void HttpClient::WaitForActivity(std::chrono::milliseconds) {}

}  // namespace engine
