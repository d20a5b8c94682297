/*
 * Plays the server side of an HTTP exchange inside the test process. One accepting thread gives
 * each connection a worker thread, which parses the request, logs it, calls the handler and sends
 * the formatted reply. The log, the open descriptors and the stopping flag are shared with the
 * test's thread under one mutex, and a condition variable ends held-back replies early at
 * shutdown. The destructor relies on its order: raise the flag, cut the connections, then join the
 * acceptor before the workers.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/TextParsing.h"

// A loopback port nothing listens on: bound for a moment, then released.
inline int UnusedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero from this initialisation, which lets bind choose a free one; getsockname
    // then tells which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A scripted HTTP/1.1 server on 127.0.0.1 for tests: every request is
// answered by the handler, on a thread of its own connection, and kept for
// inspection. One request per connection ("Connection: close").
class LoopbackServer {
  public:
    struct Received {
        std::string method;
        std::string target;                          // path and query, as sent
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        // Answer after this long, or never (the connection stays silent
        // until the server stops) when `silent`.
        std::chrono::milliseconds delay{0};
        bool silent = false;

        static Reply Text(std::string body, int status = 200) {
            Reply r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        static Reply Silent() {
            Reply r;
            r.silent = true;
            return r;
        }
        // Callable on a temporary only, so calls chain, as in Reply::Text("x").After(wait). The
        // result refers to that same temporary and must be used or moved from within the full
        // expression.
        Reply&& After(std::chrono::milliseconds wait) && {
            delay = wait;
            return std::move(*this);
        }
        Reply&& Header(std::string name, std::string value) && {
            headers.emplace_back(std::move(name), std::move(value));
            return std::move(*this);
        }
    };
    using Handler = std::function<Reply(const Received&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 64) != 0) {
            throw std::runtime_error("loopback server: cannot listen");
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started in the body because the mutex and vectors are declared after acceptor_ and must
        // exist before the loop touches them.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackServer() {
        {
            // Serve erases and closes a descriptor under this same lock, so each one listed here
            // is still open. Shutting it down makes a blocked recv return, which lets its worker
            // finish. The lock is dropped before the joins because workers need it to clean up.
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
        }
        wake_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // AcceptLoop is what adds to workers_, so once it has ended the vector no longer changes
        // and can be walked without the lock.
        acceptor_.join();
        for (auto& t : workers_) t.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<Received> Requests() const {
        // The copy is made under the lock, so the caller's list does not change while workers log
        // further requests.
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    void AcceptLoop() {
        for (;;) {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            std::lock_guard lock(mutex_);
            // A connection accepted after the destructor took its pass over connections_ would
            // never be shut down, so it is dropped here.
            if (stopping_) {
                ::close(fd);
                return;
            }
            connections_.push_back(fd);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        Received request;
        if (ReadRequest(fd, request)) {
            {
                // Logged before the handler runs, so a test finds the request in Requests() even
                // when its reply is delayed or silent.
                std::lock_guard lock(mutex_);
                received_.push_back(request);
            }
            // Runs without the lock: handlers of parallel connections can overlap, and a handler
            // may call Requests() itself.
            Reply reply = handler_(request);
            // wait_for returns the predicate's value: false means the delay passed with no stop,
            // so the reply goes out. A zero delay falls straight through; a stop during the wait
            // skips the reply.
            std::unique_lock lock(mutex_);
            if (reply.silent) {
                wake_.wait(lock, [&] { return stopping_; });
            } else if (!wake_.wait_for(lock, reply.delay, [&] { return stopping_; })) {
                // Sending can block on a slow reader, so the mutex is released first for the other
                // workers and the destructor.
                lock.unlock();
                WriteAll(fd, Format(reply));
            }
        }
        std::lock_guard lock(mutex_);
        // Erased and closed under one lock, so the destructor cannot shut down a number the system
        // has since given to another descriptor.
        std::erase(connections_, fd);
        ::close(fd);
    }

    static bool ReadRequest(int fd, Received& request) {
        std::string data;
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!ReadMore(fd, data)) return false;
        }
        std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 10 - 3 - 1 =
        // 6 characters from index 4.
        size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
        request.method = requestLine.substr(0, s1);
        request.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
        // `at` stands on the line break before a header, hence the steps of 2. It is npos from the
        // start when the request has no headers, and becomes npos after the last one.
        for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
            size_t next = head.find("\r\n", at + 2);
            std::string line =
                head.substr(at + 2, next == std::string::npos ? next : next - at - 2);
            if (size_t colon = line.find(':'); colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                // A header sent twice keeps its later value.
                request.headers[name] = engine::Trim(std::string_view(line).substr(colon + 1));
            }
            at = next;
        }
        size_t length = request.headers.contains("content-length")
                            ? std::stoul(request.headers["content-length"])
                            : 0;
        // The reads that found the end of the head may have brought some of the body too. With a
        // length of 10 and 4 bytes already here, the loop waits for 6 more.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length) {
            if (!ReadMore(fd, request.body)) return false;
        }
        return true;
    }

    static bool ReadMore(int fd, std::string& data) {
        char buffer[65536];
        // Zero means the peer closed or the destructor shut the socket down; both end the request
        // as an error does.
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
        return true;
    }

    static std::string Format(const Reply& reply) {
        std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
        for (const auto& [name, value] : reply.headers) text += name + ": " + value + "\r\n";
        text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        text += "Connection: close\r\n\r\n";
        return text + reply.body;
    }

    static void WriteAll(int fd, const std::string& text) {
        for (size_t sent = 0; sent < text.size();) {
            // send may take only part of the text, so the loop goes on from what was sent.
            // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE
            // that would end the test process.
            ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    // Guards stopping_, connections_, workers_ and received_; mutable so that the const Requests()
    // can lock it.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
    std::vector<Received> received_;
};
