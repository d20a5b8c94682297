/*
 * Checks how command-line arguments turn into server options: the defaults, one command line that
 * sets many options at once, and a table of command lines that must end in a UsageError.
 */
#include <gtest/gtest.h>

#include "server/ServerOptions.h"
#include "server/SqliteChallengeStore.h"

namespace server {
namespace {

TEST(ParseServerOptions, DefaultsToLoopbackPort8088) {
    ServerOptions options = ParseServerOptions({});
    EXPECT_EQ(options.http.endpoint.address().to_string(), "127.0.0.1");
    EXPECT_EQ(options.http.endpoint.port(), 8088);
    EXPECT_TRUE(options.http.certificatePath.empty());
    // The option counts megabytes and the store counts bytes; this keeps the two defaults equal
    // when either is changed.
    EXPECT_EQ(options.bodyCacheMegabytes * 1024 * 1024,
              SqliteChallengeStore::defaultCachedBodyBytes);
}

TEST(ParseServerOptions, ReadsEveryOption) {
    ServerOptions options =
        ParseServerOptions({"--listen", "[::1]:9000", "--db", "/tmp/x.db", "--threads", "8",
                            "--cert", "c.pem", "--key", "k.pem", "--web", "build-web/game",
                            "--cors-origin", "https://play.example.org", "--body-cache-mb", "0"});
    // The brackets only separate the IPv6 address from the port and are not part of the parsed
    // address.
    EXPECT_EQ(options.http.endpoint.address().to_string(), "::1");
    EXPECT_EQ(options.http.endpoint.port(), 9000);
    EXPECT_EQ(options.databasePath, "/tmp/x.db");
    EXPECT_EQ(options.http.threads, 8);
    EXPECT_EQ(options.http.certificatePath, "c.pem");
    EXPECT_EQ(options.http.keyPath, "k.pem");
    EXPECT_EQ(options.webFolder, "build-web/game");
    EXPECT_EQ(options.corsOrigin, "https://play.example.org");
    // Zero is a valid cache size, unlike a thread count of zero, which is refused below.
    EXPECT_EQ(options.bodyCacheMegabytes, 0u);
}

TEST(ParseServerOptions, RejectsCommandLinesItCannotRun) {
    const std::vector<std::vector<std::string>> bad = {
        {"--listen", "8088"},             // no address
        {"--listen", "localhost:8088"},   // a name, not an address
        {"--listen", "127.0.0.1:65536"},  // port out of range
        {"--listen", "127.0.0.1:80x"},
        {"--threads", "0"},
        {"--threads"},        // value missing
        {"--cert", "c.pem"},  // key missing
        {"--db", ""},
        {"--body-cache-mb", "-1"},
        {"--body-cache-mb", "1048577"},
        {"--verbose", "1"},
    };
    // The label is the option's name alone, so the four "--listen" entries look alike in a failure
    // message.
    for (const auto& arguments : bad)
        EXPECT_THROW(ParseServerOptions(arguments), UsageError) << arguments[0];
}

}  // namespace
}  // namespace server
