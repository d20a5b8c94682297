#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <unordered_set>
#include <vector>

#include "server/ChallengeService.h"
#include "server/ConnectionLimits.h"
#include "server/UploadRateLimit.h"

namespace server {

// A connection that can be asked to wind down.
class SessionBase {
  public:
    virtual ~SessionBase() = default;
    // Closes the connection at once if it waits for a request; otherwise the
    // request in progress is answered first and the connection closed after it.
    virtual void Stop() = 0;
    // Whether it waits for a request, with none begun: closing it loses nothing.
    virtual bool IsIdle() const = 0;
};

struct SessionHost;

// The threads that take over every plain-HTTP connection once it sends an
// upload, so that downloads crowding the connection threads never hold up
// reading one (a full race is 1.3 MB) and uploads cannot slow downloads.
struct UploadThreads {
    std::vector<SessionHost*> hosts;
    std::atomic<std::size_t> next = 0;
    SessionHost& Next() { return *hosts[next++ % hosts.size()]; }
};

// One server thread and the connections it runs. Everything here is touched
// only from that thread, so connections need no locks.
struct SessionHost {
    SessionHost(ChallengeService& service, boost::asio::ssl::context* tls,
                UploadRateLimit& uploadLimit)
        : service(service), uploadLimit(uploadLimit), tls(tls) {}

    ChallengeService& service;
    UploadRateLimit& uploadLimit;    // shared by every thread
    boost::asio::ssl::context* tls;  // none for plain HTTP
    bool isStopping = false;
    // Where this thread's connections go when they upload; none on the
    // upload threads themselves.
    UploadThreads* uploadThreads = nullptr;
    std::unordered_set<SessionBase*> sessions;
    // Last, so that it goes first: the sessions it still holds leave `sessions` as they go.
    boost::asio::io_context ioContext{1};
};

// Serves HTTP(S) on a connected socket until the peer leaves, a timeout
// passes or the host stops. Call on the host's thread.
// `ticket` holds its place among the server's connections until it ends.
void StartSession(boost::asio::ip::tcp::socket socket, std::string remote,
                  ConnectionLimits::Ticket ticket, SessionHost& host);

// Closes up to `count` of the host's idle keep-alive connections, to make
// room for new clients. Call on the host's thread.
void EvictIdle(SessionHost& host, std::size_t count);

// Winds down every connection of the host. Call on the host's thread.
void StopSessions(SessionHost& host);

}  // namespace server
