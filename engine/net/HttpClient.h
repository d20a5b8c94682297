#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/net/Form.h"

namespace engine {

struct HttpResponse {
    bool success = false;  // connected, and the status is below 400
    long status = 0;       // HTTP status code; 0 when no response arrived
    std::string body;      // decompressed; kept on an error status, empty when the transfer failed
    std::string error;     // empty on success; the transport failure or "HTTP <status>"
};

// One request, in flight or done. Awaited inside a timed sequence
// (`HttpResponse r = co_await http.Get(url)`) it resumes the sequence in the
// first sequence phase after it completes. Dropping it does not cancel the
// transfer: it runs to its end (or time-out) and its result is discarded.
class HttpRequest {
  public:
    struct State;

    bool IsDone() const;
    // The result; meaningful once IsDone().
    const HttpResponse& response() const;

    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(Routine::Handle h) const;
    HttpResponse await_resume() const { return response(); }

  private:
    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    friend class HttpClient;

    std::shared_ptr<State> state_;
};

// The engine's HTTP client on libcurl's multi interface. Transfers move on
// when the client is polled, once per frame in FrameBegin, so every
// completion happens on the main thread and no locks are needed. HTTPS
// certificates are checked against the system's CA bundle; compressed
// responses are accepted and decoded. Only http and https addresses work.
class HttpClient : public Subsystem {
  public:
    static constexpr double kNoTimeout = 0;
    // Larger responses fail: no challenge comes near this, a broken or
    // hostile server must not exhaust memory.
    static constexpr std::size_t kMaxResponseBytes = 64u << 20;

    explicit HttpClient(Engine& engine);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; the time-out, in wall-clock seconds, covers the
    // whole transfer (kNoTimeout: wait until the server answers or drops).
    HttpRequest Get(std::string url, double timeoutSeconds = kNoTimeout);
    HttpRequest Post(std::string url, const Form& form, double timeoutSeconds = kNoTimeout);

    // How requests started from now on name the game to servers (the
    // User-Agent header); none until the host sets it.
    void SetUserAgent(std::string userAgent);

    // Requests started and not yet completed.
    std::size_t InFlightCount() const;

    // Moves every transfer on and completes the finished ones.
    void Poll();
    // Blocks for at most `limit` of wall time until a transfer has work to
    // do (returns at once when none is in flight): waiting for the network
    // without spinning, e.g. while the headless clock is held still.
    void WaitForActivity(std::chrono::milliseconds limit);

    void FrameBegin() override { Poll(); }

  private:
    struct Impl;
    HttpRequest Start(std::string url, std::string postBody, bool isPost, double timeoutSeconds);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
