// gravcart-server: the challenge server of the game. See docs/server.md.
#include <malloc.h>

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "server/AccessLog.h"
#include "server/ChallengeService.h"
#include "server/HttpServer.h"
#include "server/ServerOptions.h"
#include "server/StoreChoice.h"
#include "server/UploadPipeline.h"
#include "server/WebFiles.h"

namespace {

// How long requests in progress may take to finish after SIGTERM.
constexpr auto shutdownGrace = std::chrono::seconds(10);

std::string Describe(const boost::asio::ip::tcp::endpoint& endpoint) {
    std::ostringstream text;
    text << endpoint;
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace server;
    ServerOptions options;
    try {
        options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "gravcart-server: " << error.what() << "\n" << serverUsage;
        return 2;
    }
    if (options.showHelp) {
        std::cout << serverUsage;
        return 0;
    }
    // A peer that vanishes mid-write must not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Every upload allocates and frees buffers of a megabyte or more, on
    // several threads. With glibc's defaults they were mapped and unmapped
    // (each unmap interrupting every core that runs a server thread) and the
    // heaps trimmed: kept in the heaps, uploads went from about 800 to 1050 a
    // second at 64 connections.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);

    // Caught from before the port opens, so that a stop request sent as soon
    // as it answers is never lost, nor ends the process unfinished.
    boost::asio::io_context control;
    boost::asio::signal_set signals(control, SIGINT, SIGTERM);
    try {
        if (!options.logPath.empty()) LogToFile(options.logPath, options.logMaxBytes);
        std::unique_ptr<ChallengeStore> store = OpenChallengeStore(
            options.databasePath, options.keepPerGroup, options.bodyCacheMegabytes * 1024 * 1024);
        UploadPipeline uploads(*store, options.uploadWorkers);
        std::optional<WebFiles> webFiles;
        if (!options.webFolder.empty()) webFiles.emplace(options.webFolder);
        ChallengeService service(*store, uploads,
                                 {webFiles ? &*webFiles : nullptr, options.corsOrigin});
        HttpServer http(options.http, service);

        http.Start();
        // A signal that came while starting waits in the set and is handled
        // now: stopping threads still being started would leave them running.
        boost::asio::steady_timer deadline(control);
        signals.async_wait([&](boost::system::error_code error, int) {
            if (error) return;
            LogEvent("info", "stopping: finishing requests in progress");
            http.Stop();
            deadline.expires_after(shutdownGrace);
            deadline.async_wait([&](boost::system::error_code error) {
                if (!error) http.Abort();
            });
            // A second signal means now.
            signals.async_wait([&](boost::system::error_code error, int) {
                if (!error) http.Abort();
            });
        });
        // Said before any stop request is handled: once the port is closed
        // it has no address left to tell, and a throw here would leave the
        // control thread running.
        LogEvent("info", std::string("listening on ") +
                             (options.http.certificatePath.empty() ? "http://" : "https://") +
                             Describe(http.LocalEndpoint()) + " with database " +
                             LoggableDatabase(options.databasePath) +
                             (webFiles ? " and the browser game from " + options.webFolder : ""));
        std::thread controlThread([&] { control.run(); });
        http.Wait();
        // Uploads still being stored are answered into the stopped threads, then the sessions go.
        uploads.Finish();
        control.stop();
        controlThread.join();
        LogEvent("info", "stopped");
        return 0;
    } catch (const std::exception& error) {
        LogEvent("error", std::string("cannot serve: ") + error.what());
        return 1;
    }
}
