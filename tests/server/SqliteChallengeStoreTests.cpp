#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "server/Gzip.h"
#include "server/SqliteChallengeStore.h"
#include "tests/server/HttpClient.h"
#include "tests/support/TempFolder.h"

namespace server {
namespace {

PreparedChallenge MakeChallenge(std::string track, int group, std::string bodyAfterId = "~plain") {
    std::string deflated = DeflateCompress(bodyAfterId);
    return {.trackId = std::move(track),
            .vehiclePowerGroup = group,
            .username = "Racer",
            .bodyAfterId = std::move(bodyAfterId),
            .deflatedBodyAfterId = std::move(deflated)};
}

std::int64_t Save(ChallengeStore& store, const PreparedChallenge& challenge) {
    return store.SaveAll(std::span(&challenge, 1)).at(0);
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
    std::string body = std::to_string(Save(store, MakeChallenge("ICE1", 2))) + "~plain";

    EXPECT_EQ(store.LoadRandom("ICE1", 2, BodyEncoding::Identity), body);
    EXPECT_EQ(server_test::Gunzip(*store.LoadRandom("ICE1", 2, BodyEncoding::Gzip)), body);
    EXPECT_EQ(store.LoadRandom("ICE1", 3, BodyEncoding::Identity), std::nullopt);
    EXPECT_EQ(store.LoadRandom("ICE2", 2, BodyEncoding::Identity), std::nullopt);
    EXPECT_EQ(store.LoadRandom("ice1", 2, BodyEncoding::Identity), std::nullopt);
    EXPECT_EQ(store.Count("ICE1", 2), 1);
}

TEST(SqliteChallengeStore, KeepsBodiesByteForByte) {
    test_support::TempFolder folder;
    SqliteChallengeStore store(folder.File("c.db"));
    std::string bytes("~\0\x01\xff\0", 5);
    std::int64_t id = Save(store, MakeChallenge("SAND1", 0, bytes));
    EXPECT_EQ(store.LoadRandom("SAND1", 0, BodyEncoding::Identity), std::to_string(id) + bytes);
}

TEST(SqliteChallengeStore, PicksEveryChallengeOfAGroupSoonerOrLater) {
    test_support::TempFolder folder;
    SqliteChallengeStore store(folder.File("c.db"));
    std::set<std::string> saved;
    for (int i = 0; i < 5; ++i) {
        saved.insert(std::to_string(Save(store, MakeChallenge("MARS1", 4))) + "~plain");
        Save(store, MakeChallenge("MARS1", 5));  // a neighbour group that must never show up
    }
    std::set<std::string> seen;
    // Missing one of five in 300 uniform picks has a chance of about 1e-28.
    for (int i = 0; i < 300; ++i)
        seen.insert(*store.LoadRandom("MARS1", 4, BodyEncoding::Identity));
    EXPECT_EQ(seen, saved);
}

TEST(SqliteChallengeStore, SavesAGroupUnderFreshIdsInOrderAndNeverReusesThemAcrossReopening) {
    test_support::TempFolder folder;
    std::vector<std::int64_t> first;
    {
        SqliteChallengeStore store(folder.File("c.db"));
        std::vector<PreparedChallenge> group = {MakeChallenge("RING1", 8, "~a"),
                                                MakeChallenge("RING1", 8, "~b"),
                                                MakeChallenge("RING2", 8, "~c")};
        first = store.SaveAll(group);
        ASSERT_EQ(first.size(), 3u);
        EXPECT_LT(first[0], first[1]);
        EXPECT_LT(first[1], first[2]);
        EXPECT_EQ(store.LoadRandom("RING2", 8, BodyEncoding::Identity),
                  std::to_string(first[2]) + "~c");
    }
    SqliteChallengeStore store(folder.File("c.db"));
    EXPECT_EQ(store.Count("RING1", 8), 2);
    EXPECT_GT(Save(store, MakeChallenge("RING1", 8)), first[2]);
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
                std::int64_t id = Save(store, MakeChallenge("POISON1", 6));
                // Readers run alongside the writers.
                EXPECT_TRUE(store.LoadRandom("POISON1", 6, BodyEncoding::Gzip).has_value());
                std::lock_guard lock(idsMutex);
                ids.insert(id);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads * savesEach));
    EXPECT_EQ(store.Count("POISON1", 6), threads * savesEach);
}

// The bodies a group can still hand out, found by picking often enough.
std::set<std::string> Reachable(ChallengeStore& store, std::string_view track, int group) {
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(store.LoadRandom(track, group, BodyEncoding::Identity).value_or(""));
    return seen;
}

TEST(SqliteChallengeStore, KeepsOnlyTheNewestChallengesOfEachGroupAndPicksAmongThemAlone) {
    test_support::TempFolder folder;
    std::vector<std::string> bodies;
    {
        SqliteChallengeStore store(folder.File("c.db"), 3);
        Save(store, MakeChallenge("ICE2", 1));  // a neighbour group that keeps its own
        for (int i = 0; i < 6; ++i) {
            std::string after = "~drive" + std::to_string(i);
            bodies.push_back(std::to_string(Save(store, MakeChallenge("ICE1", 1, after))) + after);
        }
        EXPECT_EQ(store.Count("ICE1", 1), 3);
        EXPECT_EQ(store.Count("ICE2", 1), 1);
        EXPECT_EQ(Reachable(store, "ICE1", 1),
                  std::set<std::string>(bodies.end() - 3, bodies.end()));
    }
    // Restarted with a lower bound: the next save prunes down to it.
    SqliteChallengeStore store(folder.File("c.db"), 2);
    bodies.push_back(std::to_string(Save(store, MakeChallenge("ICE1", 1, "~last"))) + "~last");
    EXPECT_EQ(store.Count("ICE1", 1), 2);
    EXPECT_EQ(Reachable(store, "ICE1", 1), std::set<std::string>(bodies.end() - 2, bodies.end()));
}

TEST(SqliteChallengeStore, RefusesAPathItCannotOpen) {
    EXPECT_THROW(SqliteChallengeStore("/nonexistent-folder/c.db"), StoreError);
}

}  // namespace
}  // namespace server
