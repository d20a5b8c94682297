/*
 * Accepts connections and spreads them over session hosts, each an io_context run by one thread.
 * Construction binds and listens, Start queues the first accept and launches the threads, and from
 * then on the accept loop runs on the first host's thread. An admitted socket is posted to its
 * host together with a ticket for its place in the connection counts, while a refused one gets a
 * short 503. Stop winds the hosts down through posted handlers, Abort halts them at once, and Wait
 * joins the threads.
 */
#include "server/HttpServer.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/AccessLog.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Leaves TLS 1.2 and later. The file calls throw when a certificate or key cannot be loaded, which
// makes the server's constructor fail.
asio::ssl::context MakeTlsContext(const ServerSettings& settings) {
    asio::ssl::context context(asio::ssl::context::tls_server);
    context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    context.use_certificate_chain_file(settings.certificatePath);
    context.use_private_key_file(settings.keyPath, asio::ssl::context::pem);
    return context;
}

// Makes at least one host even for a count of 0, since the acceptor lives on the first. Hosts are
// held by pointer so that their addresses stay fixed for the references and raw pointers taken to
// them.
std::vector<std::unique_ptr<SessionHost>> MakeHosts(ChallengeService& service,
                                                    asio::ssl::context* tls,
                                                    UploadRateLimit& uploadLimit, int count) {
    std::vector<std::unique_ptr<SessionHost>> hosts;
    for (int i = 0; i < std::max(count, 1); ++i)
        hosts.push_back(std::make_unique<SessionHost>(service, tls, uploadLimit));
    return hosts;
}

// Descriptors kept free beyond the connections: the database, the log, the
// listening socket, and a connection turned away with a 503.
constexpr rlim_t spareDescriptors = 64;

// The connection cap, lowered to fit the descriptor limit (raised to its
// hard maximum first), so that accept never fails for want of descriptors.
std::size_t DescriptorBoundConnections(int wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return static_cast<std::size_t>(wanted);
    // Read back after raising, so the room is worked out from the limit in force even if setrlimit
    // failed.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    // A limit of 1024 leaves room for 960 connections. At 128 or below the result is a flat 64,
    // which also keeps the unsigned subtraction from wrapping.
    rlim_t room = limit.rlim_cur > 2 * spareDescriptors ? limit.rlim_cur - spareDescriptors
                                                        : spareDescriptors;
    return static_cast<std::size_t>(std::min<rlim_t>(static_cast<rlim_t>(wanted), room));
}

// Idle connections each thread closes when the server is full.
constexpr std::size_t evictedPerThread = 16;

}  // namespace

HttpServer::HttpServer(const ServerSettings& settings, ChallengeService& service)
    : tls(settings.certificatePath.empty() ? std::nullopt
                                           : std::optional(MakeTlsContext(settings))),
      uploadLimit(settings.uploadsPerMinute, settings.uploadBurst),
      connectionLimits(DescriptorBoundConnections(settings.maxConnections),
                       static_cast<std::size_t>(settings.maxConnectionsPerAddress)),
      hosts(MakeHosts(service, tls ? &*tls : nullptr, uploadLimit, settings.threads)),
      uploadHosts(settings.uploadThreads > 0 ? MakeHosts(service, tls ? &*tls : nullptr,
                                                         uploadLimit, settings.uploadThreads)
                                             : decltype(uploadHosts){}),
      acceptor(hosts.front()->ioContext) {
    for (auto& host : uploadHosts) uploadThreads.hosts.push_back(host.get());
    // Hosts are given the upload threads only when there are some.
    if (!uploadHosts.empty())
        for (auto& host : hosts) host->uploadThreads = &uploadThreads;
    acceptor.open(settings.endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(settings.endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    // Without a guard, run() would return at once on a host that has no connection yet, and its
    // thread would end.
    ForEachHost([this](SessionHost& host) {
        keepRunning.push_back(asio::make_work_guard(host.ioContext));
    });
}

// Runs `call` on the caller's thread, so work on a host's sessions has to be posted to its
// ioContext from within.
void HttpServer::ForEachHost(const std::function<void(SessionHost&)>& call) {
    for (auto& host : hosts) call(*host);
    for (auto& host : uploadHosts) call(*host);
}

// Abort has to come first: with the guards still held, joining would wait forever.
HttpServer::~HttpServer() {
    Abort();
    Wait();
}

// With port 0 in the settings, this gives the port the system chose, known once the constructor
// has bound the acceptor.
tcp::endpoint HttpServer::LocalEndpoint() const { return acceptor.local_endpoint(); }

void HttpServer::Start() {
    // Queued before any thread runs; later calls come from handlers on the first host's thread, so
    // `nextHost` needs no lock.
    Accept();
    ForEachHost([this](SessionHost& host) {
        threads.emplace_back([&context = host.ioContext] {
            // A handler that throws (out of memory, say) loses its own
            // connection only; the thread goes on serving the others.
            for (;;) {
                try {
                    // Returns normally once the context is stopped or out of work. After an
                    // exception it may be called again without a restart.
                    context.run();
                    return;
                } catch (const std::exception& error) {
                    LogEvent("error", std::string("connection dropped: ") + error.what());
                }
            }
        });
    });
}

void HttpServer::Accept() {
    // Round robin over the session hosts, with three of them 0, 1, 2, 0; upload hosts are never
    // chosen. The choice precedes the accept because the new socket is tied to that host's
    // context.
    SessionHost& host = *hosts[nextHost];
    nextHost = (nextHost + 1) % hosts.size();
    acceptor.async_accept(host.ioContext, [this, &host](boost::system::error_code error,
                                                        tcp::socket socket) {
        // Ends the accept loop after Stop. The second test catches an accept that had already
        // succeeded when the acceptor was closed.
        if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
        if (error) {
            // Out of descriptors, usually: wait a little instead of spinning.
            LogEvent("warning", "accept: " + error.message());
            // The handler holds the timer's own shared pointer, which keeps it alive until it
            // fires.
            auto timer = std::make_shared<asio::steady_timer>(acceptor.get_executor(),
                                                              std::chrono::milliseconds(50));
            return timer->async_wait([this, timer](boost::system::error_code) {
                if (acceptor.is_open()) Accept();
            });
        }
        boost::system::error_code ignored;
        // Fails if the peer is already gone; such connections share the address "-" and its cap.
        auto peer = socket.remote_endpoint(ignored);
        std::string remote = ignored ? "-" : peer.address().to_string();
        auto verdict = connectionLimits.Admit(remote);
        if (verdict != ConnectionLimits::Verdict::Admitted) {
            TurnAway(socket, verdict == ConnectionLimits::Verdict::ServerFull);
            return Accept();
        }
        // Made only after Admitted, since its destructor takes one off the counts. It travels with
        // the handler, so the place is given back even if that is dropped unrun.
        ConnectionLimits::Ticket ticket(connectionLimits, remote);
        // This handler runs on the first host's thread, so the session is started by a post to the
        // thread that will serve it.
        asio::post(host.ioContext, [&host, socket = std::move(socket), remote = std::move(remote),
                                    ticket = std::move(ticket)]() mutable {
            StartSession(std::move(socket), std::move(remote), std::move(ticket), host);
        });
        Accept();
    });
}

void HttpServer::TurnAway(tcp::socket& socket, bool serverFull) {
    // Content-Length is the size of the closing text, 20 bytes; change them together.
    static constexpr std::string_view answer =
        "HTTP/1.1 503 Service Unavailable\r\nServer: gravcart-server\r\nRetry-After: 1\r\n"
        "Content-Type: text/plain; charset=utf-8\r\nContent-Length: 20\r\nConnection: close\r\n\r\n"
        "too many connections";
    // A fresh socket's send buffer takes these bytes at once; never wait for a stranger.
    boost::system::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(answer), ignored);
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    // Unread request bytes would turn the close into a reset that can lose the answer.
    std::array<char, 4096> unread;
    // Being non-blocking, this stops as soon as nothing is waiting, at the end of the stream or on
    // an error.
    while (socket.read_some(asio::buffer(unread), ignored) > 0) {
    }
    socket.close(ignored);
    // Only for a full server: closing other clients' idle connections would not help an address at
    // its own cap.
    if (serverFull)
        ForEachHost([](SessionHost& host) {
            asio::post(host.ioContext, [&host] { EvictIdle(host, evictedPerThread); });
        });
}

// Returns before anything is closed; call Wait to see the threads end. The acceptor is closed by a
// post because the accept loop uses it on that thread.
void HttpServer::Stop() {
    asio::post(hosts.front()->ioContext, [this] {
        boost::system::error_code ignored;
        acceptor.close(ignored);
    });
    ForEachHost(
        [](SessionHost& host) { asio::post(host.ioContext, [&host] { StopSessions(host); }); });
    // Released after the posts, so an idle host still has its StopSessions handler to run before
    // run() can return.
    for (auto& guard : keepRunning) guard.reset();
}

// Leaves queued handlers unrun and sessions unfinished, unlike Stop.
void HttpServer::Abort() {
    ForEachHost([](SessionHost& host) { host.ioContext.stop(); });
}

// May be called again, as the destructor does, because joined threads are skipped. It must not be
// called from a server thread, which would be joining itself.
void HttpServer::Wait() {
    for (auto& thread : threads)
        if (thread.joinable()) thread.join();
}

}  // namespace server
