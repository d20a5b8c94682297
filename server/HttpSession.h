#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <unordered_set>

#include "server/ChallengeService.h"
#include "server/UploadRateLimit.h"

namespace server {

// A connection that can be asked to wind down.
class SessionBase {
  public:
    virtual ~SessionBase() = default;
    // Closes the connection at once if it waits for a request; otherwise the
    // request in progress is answered first and the connection closed after it.
    virtual void Stop() = 0;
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
    std::unordered_set<SessionBase*> sessions;
    // Last, so that it goes first: the sessions it still holds leave `sessions` as they go.
    boost::asio::io_context ioContext{1};
};

// Serves HTTP(S) on a connected socket until the peer leaves, a timeout
// passes or the host stops. Call on the host's thread.
void StartSession(boost::asio::ip::tcp::socket socket, SessionHost& host);

// Winds down every connection of the host. Call on the host's thread.
void StopSessions(SessionHost& host);

}  // namespace server
