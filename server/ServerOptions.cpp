/*
 * Turns the command-line words into a ServerOptions value and holds the help text that describes
 * them. ParseServerOptions walks the words once, in name and value pairs, passing numbers through
 * ParseInteger and the listen address through ParseListen. Rules that involve finished values are
 * checked after the walk, so options may come in any order. Bad input leaves as a UsageError whose
 * text names the option concerned.
 */
#include "server/ServerOptions.h"

#include <optional>

#include "engine/TextParsing.h"

namespace server {
namespace {

// Both bounds are inclusive. Text that is not a number and a number out of range get the same
// message, with `what` as its subject. Limits must fit an int, which the largest used here,
// 2000000000, does.
int ParseInteger(std::string_view text, int low, int high, const char* what) {
    std::optional<int> value = engine::ParseNumber<int>(text);
    if (!value || *value < low || *value > high)
        throw UsageError(std::string(what) + " must be a number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    return *value;
}

boost::asio::ip::tcp::endpoint ParseListen(std::string_view text) {
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8088"
    // gives "[::1]" and "8088". A bare "::1" splits into ":" and "1" and is then refused as an
    // address.
    std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) throw UsageError("--listen takes ADDRESS:PORT");
    std::string_view address = text.substr(0, colon);
    // make_address expects IPv6 without the brackets, so "[::1]" becomes "::1". The size test
    // keeps front() and back() off an empty view.
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    boost::system::error_code error;
    // The error_code overload does not throw, so a bad address becomes a UsageError like other
    // mistakes. Only literal addresses pass: no host name is looked up.
    auto ip = boost::asio::ip::make_address(std::string(address), error);
    if (error) throw UsageError("--listen: not an IP address: " + std::string(address));
    // The range check comes before the cast, so narrowing to unsigned short loses nothing.
    auto port = static_cast<unsigned short>(
        ParseInteger(text.substr(colon + 1), 0, 65535, "--listen port"));
    return {ip, port};
}

}  // namespace

// The defaults are typed into this text by hand: change them together with the initialisers in
// ServerOptions.
const char* const serverUsage =
    "usage: gravcart-server [--listen ADDRESS:PORT] [--db PATH|URI] [--threads N] "
    "[--upload-threads N] [--upload-workers N] "
    "[--cert PEM --key "
    "PEM]\n"
    "  --listen   address to serve on (default 127.0.0.1:8088; port 0 picks a free one)\n"
    "  --db       SQLite database file, or a PostgreSQL URI postgresql://USER@HOST/DB, its\n"
    "             schema created if missing (default gravcart-challenges.db)\n"
    "  --threads  threads serving connections (default 4)\n"
    "  --upload-threads  threads reading and answering uploads, which plain-HTTP connections\n"
    "             move to when they upload; 0 leaves them on their own thread (default 2)\n"
    "  --upload-workers  threads validating and compressing uploads (default: one per core)\n"
    "  --uploads-per-minute  uploads one address may make per minute after a burst of 10, 0 for\n"
    "             no limit (default 30)\n"
    "  --log      file for the log lines instead of stderr, rotated to FILE.1 by size\n"
    "  --log-max-bytes  size at which the log file is rotated (default 67108864)\n"
    "  --max-connections  open at once, beyond it 503 (default 10000, lowered to fit the "
    "descriptor limit)\n"
    "  --max-connections-per-address  open at once from one address, beyond it 503 (default 64)\n"
    "  --keep     newest challenges kept per track and group, 0 for all (default 500)\n"
    "  --body-cache-mb  MiB of stored races kept in memory to send again, SQLite only, 0 for\n"
    "             none (default 256)\n"
    "  --web      folder of the browser game (its index.html and files), served at /\n"
    "  --cors-origin  origin of a page elsewhere allowed to call the server, such as\n"
    "             https://example.org, or * for any (default: none, only the server's own page)\n"
    "  --cert     PEM certificate chain: serve HTTPS (needs --key)\n"
    "  --key      PEM private key of the certificate\n";

ServerOptions ParseServerOptions(const std::vector<std::string>& arguments) {
    ServerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on after the flag, so a mistake later in the line still throws, even
            // when help was asked for.
            options.showHelp = true;
            continue;
        }
        // Tested before the name is recognised, so an unknown option in last place is reported as
        // lacking a value.
        if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value");
        // Moves the index past the value, which is taken as it stands even if it begins with
        // dashes. A repeated option overwrites its earlier value.
        const std::string& value = arguments[++i];
        if (name == "--listen")
            options.http.endpoint = ParseListen(value);
        else if (name == "--db")
            options.databasePath = value;
        else if (name == "--threads")
            options.http.threads = ParseInteger(value, 1, 256, "--threads");
        else if (name == "--upload-threads")
            options.http.uploadThreads = ParseInteger(value, 0, 256, "--upload-threads");
        else if (name == "--uploads-per-minute")
            options.http.uploadsPerMinute = ParseInteger(value, 0, 1000000, "--uploads-per-minute");
        else if (name == "--log")
            options.logPath = value;
        else if (name == "--log-max-bytes")
            options.logMaxBytes =
                static_cast<std::size_t>(ParseInteger(value, 4096, 2000000000, "--log-max-bytes"));
        else if (name == "--max-connections")
            options.http.maxConnections = ParseInteger(value, 1, 1000000, "--max-connections");
        else if (name == "--max-connections-per-address")
            options.http.maxConnectionsPerAddress =
                ParseInteger(value, 1, 1000000, "--max-connections-per-address");
        else if (name == "--keep")
            options.keepPerGroup = ParseInteger(value, 0, 1000000000, "--keep");
        else if (name == "--body-cache-mb")
            options.bodyCacheMegabytes =
                static_cast<std::size_t>(ParseInteger(value, 0, 1048576, "--body-cache-mb"));
        else if (name == "--upload-workers")
            options.uploadWorkers = ParseInteger(value, 1, 256, "--upload-workers");
        else if (name == "--web")
            options.webFolder = value;
        else if (name == "--cors-origin")
            options.corsOrigin = value;
        else if (name == "--cert")
            options.http.certificatePath = value;
        else if (name == "--key")
            options.http.keyPath = value;
        else
            throw UsageError("unknown option " + name);
    }
    // True when exactly one of the two is empty; both or neither pass.
    if (options.http.certificatePath.empty() != options.http.keyPath.empty())
        throw UsageError("--cert and --key go together");
    // The default path is not empty, so only an explicit empty value gets here.
    if (options.databasePath.empty()) throw UsageError("--db needs a path");
    // CORS puts the origin in a response header, where a CR or LF would end the line.
    if (options.corsOrigin.find_first_of("\r\n") != std::string::npos)
        throw UsageError("--cors-origin takes one line");
    return options;
}

}  // namespace server
