// What only the PostgreSQL store has to get right: a schema that many servers
// share, created and migrated by whichever of them starts first.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "server/Gzip.h"
#include "server/PostgresChallengeStore.h"
#include "tests/server/PostgresTestSchema.h"

namespace server {
namespace {

TEST(PostgreSQLStore, CreatesTheSchemaOnceWhenManyServersStartOnAFreshDatabaseAtOnce) {
    server_test::PostgresTestSchema schema;
    constexpr int servers = 6;
    std::vector<std::thread> starting;
    std::atomic<int> failed{0};
    for (int i = 0; i < servers; ++i) {
        starting.emplace_back([&] {
            try {
                PostgresChallengeStore store(schema.Uri());
            } catch (const StoreError& error) {
                ADD_FAILURE() << error.what();
                ++failed;
            }
        });
    }
    for (auto& thread : starting) thread.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(schema.Query("SELECT count(*) FROM challenge_schema"), "1");
    EXPECT_EQ(schema.Query("SELECT version FROM challenge_schema"),
              std::to_string(PostgresChallengeStore::SchemaVersion()));
}

TEST(PostgreSQLStore, RefusesADatabaseWhoseSchemaIsNewerThanItsOwnAndLeavesItAlone) {
    server_test::PostgresTestSchema schema;
    { PostgresChallengeStore store(schema.Uri()); }
    std::string newer = std::to_string(PostgresChallengeStore::SchemaVersion() + 1);
    schema.Query("UPDATE challenge_schema SET version = " + newer);
    try {
        PostgresChallengeStore store(schema.Uri());
        FAIL() << "opened a schema of version " << newer;
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("newer than this server's"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(schema.Query("SELECT version FROM challenge_schema"), newer);
}

TEST(PostgreSQLStore, KeepsServingAfterTheDatabaseClosedItsConnections) {
    server_test::PostgresTestSchema schema;
    PostgresChallengeStore store(schema.Uri());
    PreparedChallenge challenge{.trackId = "ICE1",
                                .vehiclePowerGroup = 1,
                                .username = "Racer",
                                .bodyAfterId = DeflateText("~plain")};
    store.SaveAll(std::span(&challenge, 1));
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"count", [&] { EXPECT_EQ(store.Count("ICE1", 1), 1); }},
        {"load", [&] { EXPECT_TRUE(store.LoadRandom("ICE1", 1, BodyEncoding::Gzip)); }},
        {"save", [&] { EXPECT_EQ(store.SaveAll(std::span(&challenge, 1)).size(), 1u); }},
    };
    for (const auto& [what, operation] : operations) {
        schema.CloseConnections();
        EXPECT_NO_THROW(operation()) << what;
    }
    EXPECT_EQ(store.Count("ICE1", 1), 2);
}

}  // namespace
}  // namespace server
