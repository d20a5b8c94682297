#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/ChallengeService.h"
#include "server/HttpSession.h"

namespace server {

struct ServerSettings {
    boost::asio::ip::tcp::endpoint endpoint{boost::asio::ip::make_address("127.0.0.1"),
                                            8088};  // port 0: any free port
    int threads = 4;
    int uploadThreads = 2;  // threads that read and answer uploads (plain HTTP); 0: the others do
    std::string certificatePath;  // PEM chain; TLS when set, with keyPath
    std::string keyPath;          // PEM private key
    int uploadsPerMinute = 30;    // per address; 0 for no limit
    int uploadBurst = 10;         // uploads an address may make at once before the rate holds
    int maxConnections = 10000;   // open at once, kept below the descriptor limit
    int maxConnectionsPerAddress = 64;
};

// The listening socket and the threads that serve its connections. One
// thread accepts and hands each connection to the next thread in turn; every
// thread runs its own io_context, so a connection lives on one thread at a
// time. A plain-HTTP connection that uploads moves to an upload thread.
class HttpServer {
  public:
    // Binds and listens (and loads the TLS certificate). Throws
    // boost::system::system_error when it cannot.
    HttpServer(const ServerSettings& settings, ChallengeService& service);
    ~HttpServer();

    // The address actually bound: the port chosen when 0 was asked for.
    boost::asio::ip::tcp::endpoint LocalEndpoint() const;
    // Starts the threads; returns at once.
    void Start();
    // Stops accepting and closes idle connections; requests in progress are
    // answered. Safe from any thread.
    void Stop();
    // Drops everything still running. Safe from any thread.
    void Abort();
    // Returns when every thread has finished, after Stop or Abort.
    void Wait();

  private:
    void Accept();
    // Answers a connection beyond the caps with 503 and closes it; when the
    // server is full, idle keep-alive connections make room for the retry.
    void TurnAway(boost::asio::ip::tcp::socket& socket, bool serverFull);
    // Every host, the upload threads' included.
    void ForEachHost(const std::function<void(SessionHost&)>& call);

    std::optional<boost::asio::ssl::context> tls;
    UploadRateLimit uploadLimit;
    ConnectionLimits connectionLimits;
    std::vector<std::unique_ptr<SessionHost>> hosts;
    std::vector<std::unique_ptr<SessionHost>> uploadHosts;
    UploadThreads uploadThreads;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>>
        keepRunning;
    boost::asio::ip::tcp::acceptor acceptor;  // runs on hosts[0]
    std::size_t nextHost = 0;
    std::vector<std::thread> threads;
};

}  // namespace server
