#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "server/SqliteChallengeStore.h"
#include "tests/support/TempFolder.h"

namespace server {
namespace {

StoredChallenge MakeChallenge(ChallengeStore& store, std::string track, int group) {
    StoredChallenge challenge;
    challenge.id = store.NextChallengeId();
    challenge.trackId = std::move(track);
    challenge.vehiclePowerGroup = group;
    challenge.username = "Racer";
    challenge.body = std::to_string(challenge.id) + "~plain";
    challenge.gzipBody = std::string("\x1f\x8b", 2) + std::to_string(challenge.id);
    return challenge;
}

TEST(SqliteChallengeStore, FindsNothingInANewDatabase) {
    test_support::TempFolder folder;
    SqliteChallengeStore store(folder.File("c.db"));
    EXPECT_EQ(store.LoadRandom("ICE1", 1, BodyEncoding::Identity), std::nullopt);
    EXPECT_EQ(store.Count("ICE1", 1), 0);
}

TEST(SqliteChallengeStore, ServesASavedChallengeOnlyForItsTrackAndGroupInTheAskedEncoding) {
    test_support::TempFolder folder;
    SqliteChallengeStore store(folder.File("c.db"));
    StoredChallenge challenge = MakeChallenge(store, "ICE1", 2);
    store.Save(challenge);

    EXPECT_EQ(store.LoadRandom("ICE1", 2, BodyEncoding::Identity), challenge.body);
    EXPECT_EQ(store.LoadRandom("ICE1", 2, BodyEncoding::Gzip), challenge.gzipBody);
    EXPECT_EQ(store.LoadRandom("ICE1", 3, BodyEncoding::Identity), std::nullopt);
    EXPECT_EQ(store.LoadRandom("ICE2", 2, BodyEncoding::Identity), std::nullopt);
    EXPECT_EQ(store.LoadRandom("ice1", 2, BodyEncoding::Identity), std::nullopt);
    EXPECT_EQ(store.Count("ICE1", 2), 1);
}

TEST(SqliteChallengeStore, KeepsBodiesByteForByte) {
    test_support::TempFolder folder;
    SqliteChallengeStore store(folder.File("c.db"));
    StoredChallenge challenge = MakeChallenge(store, "SAND1", 0);
    challenge.gzipBody = std::string("\0\x01\xff\0", 4);
    store.Save(challenge);
    EXPECT_EQ(store.LoadRandom("SAND1", 0, BodyEncoding::Gzip), challenge.gzipBody);
}

TEST(SqliteChallengeStore, PicksEveryChallengeOfAGroupSoonerOrLater) {
    test_support::TempFolder folder;
    SqliteChallengeStore store(folder.File("c.db"));
    std::set<std::string> saved;
    for (int i = 0; i < 5; ++i) {
        StoredChallenge challenge = MakeChallenge(store, "MARS1", 4);
        store.Save(challenge);
        saved.insert(challenge.body);
        store.Save(MakeChallenge(store, "MARS1", 5));  // a neighbour group that must never show up
    }
    std::set<std::string> seen;
    // Missing one of five in 300 uniform picks has a chance of about 1e-28.
    for (int i = 0; i < 300; ++i)
        seen.insert(*store.LoadRandom("MARS1", 4, BodyEncoding::Identity));
    EXPECT_EQ(seen, saved);
}

TEST(SqliteChallengeStore, KeepsChallengesAndNeverReusesIdsAcrossReopening) {
    test_support::TempFolder folder;
    std::int64_t lastId = 0;
    {
        SqliteChallengeStore store(folder.File("c.db"));
        StoredChallenge challenge = MakeChallenge(store, "RING1", 8);
        store.Save(challenge);
        lastId = store.NextChallengeId();  // reserved, never saved
    }
    SqliteChallengeStore store(folder.File("c.db"));
    EXPECT_EQ(store.Count("RING1", 8), 1);
    EXPECT_TRUE(store.LoadRandom("RING1", 8, BodyEncoding::Identity).has_value());
    EXPECT_GT(store.NextChallengeId(), lastId);
}

TEST(SqliteChallengeStore, CountsEverySaveFromManyThreadsAtOnce) {
    test_support::TempFolder folder;
    SqliteChallengeStore store(folder.File("c.db"));
    constexpr int threads = 6, savesEach = 20;
    std::vector<std::thread> workers;
    std::mutex idsMutex;
    std::set<std::int64_t> ids;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < savesEach; ++i) {
                StoredChallenge challenge = MakeChallenge(store, "POISON1", 6);
                store.Save(challenge);
                // Readers run alongside the writers.
                EXPECT_TRUE(store.LoadRandom("POISON1", 6, BodyEncoding::Gzip).has_value());
                std::lock_guard lock(idsMutex);
                ids.insert(challenge.id);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads * savesEach));
    EXPECT_EQ(store.Count("POISON1", 6), threads * savesEach);
}

TEST(SqliteChallengeStore, RefusesAPathItCannotOpen) {
    EXPECT_THROW(SqliteChallengeStore("/nonexistent-folder/c.db"), StoreError);
}

}  // namespace
}  // namespace server
