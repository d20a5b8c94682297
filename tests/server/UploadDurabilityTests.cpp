// Many uploads at once through the real binary: each acknowledged upload is
// stored, even when the process is killed while others are still in flight.
// On each store: a SQLite file and a PostgreSQL schema.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "server/StoreChoice.h"
#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/PostgresTestSchema.h"
#include "tests/server/ServerProcess.h"

namespace server_test {
namespace {

struct Acknowledged {
    std::string trackId;
    std::string id;
};

// Uploads from `clients` threads at once, each on a track of its own
// ("K<client>x<n>"), until each has sent `uploadsEach` or `keepGoing` turns
// false; returns the uploads answered 200.
std::vector<Acknowledged> UploadAtOnce(const ServerProcess& server, int clients, int uploadsEach,
                                       const std::atomic<bool>& keepGoing) {
    std::mutex mutex;
    std::vector<Acknowledged> acknowledged;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            for (int n = 0; n < uploadsEach && keepGoing; ++n) {
                std::string track = "K" + std::to_string(c) + "x" + std::to_string(n);
                std::string form =
                    EncodeForm(MakeChallengeFields({.samples = 2000,
                                                    .trackId = track,
                                                    .seed = static_cast<unsigned>(c * 100 + n)}));
                HttpResult result =
                    Perform({.url = server.BaseUrl() + "/SaveChallenge.php",
                             .headers = {"Content-Type: application/x-www-form-urlencoded"},
                             .postBody = &form,
                             .timeoutSeconds = 10});
                if (result.error != CURLE_OK || result.status != 200) continue;
                std::lock_guard lock(mutex);
                acknowledged.push_back({track, result.body});
            }
        });
    }
    for (auto& thread : threads) thread.join();
    return acknowledged;
}

class UploadDurability : public ::testing::TestWithParam<std::string> {
  protected:
    // The server's database: its own SQLite file, or a schema of the test's.
    std::string Database() {
        if (GetParam() != "PostgreSQL") return "";
        if (!schema) schema.emplace();
        return schema->Uri();
    }

    // Every acknowledged upload is in the database, under the id it was given.
    void ExpectAllStored(const ServerProcess& server,
                         const std::vector<Acknowledged>& acknowledged) {
        std::string database = Database().empty() ? server.DatabasePath().string() : Database();
        auto store = server::OpenChallengeStore(database, 0);
        for (const Acknowledged& upload : acknowledged) {
            EXPECT_EQ(store->Count(upload.trackId, 3), 1) << upload.trackId;
            auto body = store->LoadRandom(upload.trackId, 3, server::BodyEncoding::Identity);
            ASSERT_NE(body, nullptr) << upload.trackId;
            EXPECT_EQ(body->substr(0, body->find('~')), upload.id) << upload.trackId;
        }
    }

    std::optional<PostgresTestSchema> schema;
};

TEST_P(UploadDurability, AcknowledgesAndStoresEveryOneOfManyConcurrentUploads) {
    ServerProcess server({.database = Database(), .extraArguments = {"--uploads-per-minute", "0"}});
    std::atomic<bool> keepGoing = true;
    std::vector<Acknowledged> acknowledged = UploadAtOnce(server, 12, 5, keepGoing);
    ASSERT_EQ(acknowledged.size(), 60u);
    std::set<std::string> ids;
    for (const Acknowledged& upload : acknowledged) ids.insert(upload.id);
    EXPECT_EQ(ids.size(), 60u) << "every upload has an id of its own";
    ExpectAllStored(server, acknowledged);
}

TEST_P(UploadDurability, LosesNoAcknowledgedUploadWhenKilledMidway) {
    ServerProcess server({.database = Database(), .extraArguments = {"--uploads-per-minute", "0"}});
    std::atomic<bool> keepGoing = true;
    std::vector<Acknowledged> acknowledged;
    std::thread uploads([&] { acknowledged = UploadAtOnce(server, 12, 40, keepGoing); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    server.Kill();
    keepGoing = false;
    uploads.join();
    ASSERT_FALSE(acknowledged.empty()) << "some uploads finished before the kill";

    server.Start();
    ExpectAllStored(server, acknowledged);
}

INSTANTIATE_TEST_SUITE_P(Stores, UploadDurability, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace server_test
