#pragma once

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpServer.h"
#include "server/SqliteChallengeStore.h"

namespace server {

// The command line of gravcart-server.
struct ServerOptions {
    ServerSettings http;
    std::string databasePath = "gravcart-challenges.db";  // or a postgresql:// URI
    // Newest challenges kept per track and group, older ones pruned; 0 keeps all.
    std::int64_t keepPerGroup = 500;
    // Memory for stored bodies kept to send again (SQLite), in MiB, 0 to 1048576; 0: none.
    std::size_t bodyCacheMegabytes = SqliteChallengeStore::defaultCachedBodyBytes >> 20;
    std::string webFolder;   // the browser game's files, served at "/"; empty: none
    std::string corsOrigin;  // a page's origin allowed to call from elsewhere; empty: none
    std::string logPath;     // empty: stderr
    std::size_t logMaxBytes = 64 * 1024 * 1024;  // before the log file is rotated
    // Threads validating and compressing uploads, 1 to 256: one per core by default.
    int uploadWorkers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool showHelp = false;
};

// A command line that cannot be run; the text says why.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads --listen ADDRESS:PORT ("[::1]:8088" for IPv6), --db PATH or URI, --cert PATH,
// --key PATH, --threads N, --upload-workers N, --keep N, --body-cache-mb N,
// --uploads-per-minute N, --log PATH,
// --log-max-bytes N, --web DIR, --cors-origin ORIGIN and --help. Throws UsageError.
ServerOptions ParseServerOptions(const std::vector<std::string>& arguments);

extern const char* const serverUsage;

}  // namespace server
