/*
 * Runs HTTP requests on one curl multi handle, on the caller's thread. Start configures an easy
 * handle inside a Transfer, adds it to the multi handle and returns a request that shares the
 * Transfer's state. Poll drives the sockets, takes finished transfers out of the map, lets Finish
 * turn curl's result into a response and marks the state done. The map owns a Transfer while curl
 * holds pointers into it, so an entry must leave the multi handle before it is freed.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/net/HttpRequestState.h"

namespace engine {

namespace {

// One easy handle and everything it points into; alive until completion.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Curl reads this buffer in place instead of copying it, so it must not change while the
    // request is being sent.
    std::string postBody;
    std::string body;
    bool tooLarge = false;
    // Starts zeroed, so an empty string means that curl gave no detail.
    char errorText[CURL_ERROR_SIZE] = {};
    std::shared_ptr<HttpRequest::State> state;

    // The easy handle goes first because it still refers to the header list. It must have left the
    // multi handle by now.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Curl's write callback. The limit is tested before appending, so the body never exceeds it, and
// it counts decoded bytes; a body of exactly the limit passes.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer.body.size() + bytes > HttpClient::kMaxResponseBytes) {
        transfer.tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Needs the easy handle alive. The status is read for failed transfers too, so an oversized answer
// can carry status 200 with success false. A 404 keeps its body and gets the error "HTTP 404".
HttpResponse Finish(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (result == CURLE_OK) {
        response.success = response.status < 400;
        response.body = std::move(transfer.body);
        if (!response.success) response.error = "HTTP " + std::to_string(response.status);
    } else if (transfer.tooLarge) {
        response.error =
            "response larger than " + std::to_string(HttpClient::kMaxResponseBytes) + " bytes";
    } else {
        response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
    }
    return response;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::string userAgent;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
};

// A failed multi handle stays null, which Start checks for.
HttpClient::HttpClient(Engine&) : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) Log::Error("HTTP client: curl_multi_init failed; every request will fail");
}

void HttpClient::SetUserAgent(std::string userAgent) { impl_->userAgent = std::move(userAgent); }

HttpClient::~HttpClient() {
    // Curl wants the easy handles detached, then cleaned up, and the multi handle cleaned up last.
    for (auto& [easy, transfer] : impl_->transfers) curl_multi_remove_handle(impl_->multi, easy);
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// Failures here don't throw: the caller gets a request that is already done and carries the error,
// so it can be awaited like the others.
HttpRequest HttpClient::Start(std::string url, std::string postBody, bool isPost,
                              double timeoutSeconds) {
    auto state = std::make_shared<HttpRequest::State>();
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->postBody = std::move(postBody);
    transfer->easy = impl_->multi ? curl_easy_init() : nullptr;
    CURL* easy = transfer->easy;
    if (!easy) {
        state->done = true;
        state->response.error = "HTTP client unavailable";
        return HttpRequest(state);
    }

    // Curl copies string options such as this one, so the local url may go out of scope; the post
    // body and header list are not copied.
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every encoding this libcurl decodes
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (!impl_->userAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, impl_->userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Rounded up because curl takes 0 as no limit: 0.0004 s becomes 1 ms, not 0.
    if (timeoutSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::ceil(timeoutSeconds * 1000)));
    }
    if (isPost) {
        // Without "Expect:" curl holds bodies over 1 MiB back for up to a
        // second waiting for a "100 Continue" that many servers never send.
        transfer->headers = curl_slist_append(nullptr, "Expect:");
        transfer->headers =
            curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        // With an explicit size curl does not look for a terminating zero in the body.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.data());
    }

    if (CURLMcode added = curl_multi_add_handle(impl_->multi, easy); added != CURLM_OK) {
        state->done = true;
        state->response.error = curl_multi_strerror(added);
        return HttpRequest(state);
    }
    // Moving the pointer leaves the Transfer at its heap address, so the pointers given to curl
    // above stay valid.
    impl_->transfers.emplace(easy, std::move(transfer));
    return HttpRequest(state);
}

std::size_t HttpClient::InFlightCount() const { return impl_->transfers.size(); }

void HttpClient::Poll() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Copied out now, because removing the handle below invalidates the message.
        CURLcode result = message->data.result;
        auto it = impl_->transfers.find(easy);
        if (it == impl_->transfers.end()) continue;
        curl_multi_remove_handle(impl_->multi, easy);
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        impl_->transfers.erase(it);
        transfer->state->response = Finish(*transfer, result);
        transfer->state->done = true;
    }
}

// Only waits; a later Poll does the work. Without the early return, curl would sleep for the whole
// limit with no transfer to wake it.
void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    if (impl_->transfers.empty()) return;
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

}  // namespace engine
