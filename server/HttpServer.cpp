#include "server/HttpServer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/AccessLog.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

asio::ssl::context MakeTlsContext(const ServerSettings& settings) {
    asio::ssl::context context(asio::ssl::context::tls_server);
    context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    context.use_certificate_chain_file(settings.certificatePath);
    context.use_private_key_file(settings.keyPath, asio::ssl::context::pem);
    return context;
}

std::vector<std::unique_ptr<SessionHost>> MakeHosts(ChallengeService& service,
                                                    asio::ssl::context* tls,
                                                    UploadRateLimit& uploadLimit, int count) {
    std::vector<std::unique_ptr<SessionHost>> hosts;
    for (int i = 0; i < std::max(count, 1); ++i)
        hosts.push_back(std::make_unique<SessionHost>(service, tls, uploadLimit));
    return hosts;
}

}  // namespace

HttpServer::HttpServer(const ServerSettings& settings, ChallengeService& service)
    : tls(settings.certificatePath.empty() ? std::nullopt
                                           : std::optional(MakeTlsContext(settings))),
      uploadLimit(settings.uploadsPerMinute, settings.uploadBurst),
      hosts(MakeHosts(service, tls ? &*tls : nullptr, uploadLimit, settings.threads)),
      acceptor(hosts.front()->ioContext) {
    acceptor.open(settings.endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(settings.endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    for (auto& host : hosts) keepRunning.push_back(asio::make_work_guard(host->ioContext));
}

HttpServer::~HttpServer() {
    Abort();
    Wait();
}

tcp::endpoint HttpServer::LocalEndpoint() const { return acceptor.local_endpoint(); }

void HttpServer::Start() {
    Accept();
    for (auto& host : hosts) {
        threads.emplace_back([&context = host->ioContext] {
            // A handler that throws (out of memory, say) loses its own
            // connection only; the thread goes on serving the others.
            for (;;) {
                try {
                    context.run();
                    return;
                } catch (const std::exception& error) {
                    LogEvent("error", std::string("connection dropped: ") + error.what());
                }
            }
        });
    }
}

void HttpServer::Accept() {
    SessionHost& host = *hosts[nextHost];
    nextHost = (nextHost + 1) % hosts.size();
    acceptor.async_accept(
        host.ioContext, [this, &host](boost::system::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
            if (error) {
                // Out of descriptors, usually: wait a little instead of spinning.
                LogEvent("warning", "accept: " + error.message());
                auto timer = std::make_shared<asio::steady_timer>(acceptor.get_executor(),
                                                                  std::chrono::milliseconds(50));
                return timer->async_wait([this, timer](boost::system::error_code) {
                    if (acceptor.is_open()) Accept();
                });
            }
            asio::post(host.ioContext, [&host, socket = std::move(socket)]() mutable {
                StartSession(std::move(socket), host);
            });
            Accept();
        });
}

void HttpServer::Stop() {
    asio::post(hosts.front()->ioContext, [this] {
        boost::system::error_code ignored;
        acceptor.close(ignored);
    });
    for (auto& host : hosts) asio::post(host->ioContext, [&host = *host] { StopSessions(host); });
    for (auto& guard : keepRunning) guard.reset();
}

void HttpServer::Abort() {
    for (auto& host : hosts) host->ioContext.stop();
}

void HttpServer::Wait() {
    for (auto& thread : threads)
        if (thread.joinable()) thread.join();
}

}  // namespace server
