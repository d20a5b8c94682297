#include "engine/net/HttpRequestState.h"

// What the libcurl and the browser's clients share: a request's waiting,
// and the two kinds of request, which each client's Start carries out.
namespace engine {

bool HttpRequest::IsDone() const { return state_->done; }

const HttpResponse& HttpRequest::response() const { return state_->response; }

void HttpRequest::await_suspend(Routine::Handle h) const {
    WaitUntil{[state = state_] { return state->done; }}.await_suspend(h);
}

HttpRequest HttpClient::Get(std::string url, double timeoutSeconds) {
    return Start(std::move(url), {}, false, timeoutSeconds);
}

HttpRequest HttpClient::Post(std::string url, const Form& form, double timeoutSeconds) {
    return Start(std::move(url), form.Encode(), true, timeoutSeconds);
}

}  // namespace engine
