// The same cases for every store: a SQLite file and a PostgreSQL schema.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <thread>

#include "server/Gzip.h"
#include "server/StoreChoice.h"
#include "tests/server/HttpClient.h"
#include "tests/server/PostgresTestSchema.h"
#include "tests/support/TempFolder.h"

namespace server {
namespace {

// One test's database, as --db names it, and one that cannot be opened.
class TestDatabase {
  public:
    // Tests own their database through this base type, so deleting it has to reach the folder or
    // schema of the derived class.
    virtual ~TestDatabase() = default;
    virtual std::string Database() const = 0;
    virtual std::string Unreachable() const = 0;
};

class SqliteTestDatabase : public TestDatabase {
  public:
    // Each call names the same file, which lets a test close its store and open the data again.
    std::string Database() const override { return folder.File("c.db").string(); }
    std::string Unreachable() const override { return "/nonexistent-folder/c.db"; }

  private:
    test_support::TempFolder folder;
};

class PostgresTestDatabase : public TestDatabase {
  public:
    std::string Database() const override { return schema.Uri(); }
    // A host that begins with a slash is to libpq the folder of a Unix socket, so the connection
    // fails without touching the network.
    std::string Unreachable() const override {
        return "postgresql:///postgres?host=/nonexistent-folder";
    }

  private:
    server_test::PostgresTestSchema schema;
};

// Holds a function rather than a database, because parameters are set up once for the suite while
// each test needs a fresh database of its own.
struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<TestDatabase>()> make;
};

// GoogleTest finds this by argument type and prints the name for a parameter instead of its raw
// bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class ChallengeStoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // A bound of 0 keeps every challenge; a positive one keeps that many per track and group.
    std::unique_ptr<ChallengeStore> Open(std::int64_t keepPerGroup = 0) {
        return OpenChallengeStore(database->Database(), keepPerGroup);
    }

    // Made with the fixture and destroyed after the test body, so it outlives the stores, which
    // are locals of the tests.
    std::unique_ptr<TestDatabase> database = GetParam().make();
};

// The body is handed over compressed and without its id. The store puts the id in front, so a
// challenge saved as 7 loads as "7~plain".
PreparedChallenge MakeChallenge(std::string track, int group,
                                std::string_view bodyAfterId = "~plain") {
    return {.trackId = std::move(track),
            .vehiclePowerGroup = group,
            .username = "Racer",
            .bodyAfterId = DeflateText(bodyAfterId)};
}

// Letters that gzip cannot shrink much, as a recorded drive's numbers.
std::string Noise(std::size_t length, unsigned seed) {
    // A fixed seed gives the same letters in each run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::string text(length, 'a');
    for (char& letter : text) letter = static_cast<char>('a' + random() % 26);
    return text;
}

// A loaded body's text, none for no challenge.
std::optional<std::string> Text(const std::shared_ptr<const std::string>& body) {
    // Compares contents instead of pointers, and keeps a missing challenge apart from an empty
    // body.
    return body ? std::optional(*body) : std::nullopt;
}

std::int64_t Save(ChallengeStore& store, const PreparedChallenge& challenge) {
    // A single challenge goes through SaveAll as a span of one; at() throws if no id comes back.
    return store.SaveAll(std::span(&challenge, 1)).at(0);
}

// The bodies a group can still hand out, found by picking often enough:
// missing one of five in 300 uniform picks has a chance of about 1e-28.
std::set<std::string> Reachable(ChallengeStore& store, std::string_view track, int group) {
    // A pick that finds nothing enters the set as "", which cannot be mistaken for a body, as
    // bodies start with their id.
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(Text(store.LoadRandom(track, group, BodyEncoding::Identity)).value_or(""));
    return seen;
}

TEST_P(ChallengeStoreTest, FindsNothingInANewDatabase) {
    auto store = Open();
    EXPECT_EQ(Text(store->LoadRandom("ICE1", 1, BodyEncoding::Identity)), std::nullopt);
    EXPECT_EQ(store->Count("ICE1", 1), 0);
}

TEST_P(ChallengeStoreTest, ServesASavedChallengeOnlyForItsTrackAndGroupInTheAskedEncoding) {
    auto store = Open();
    std::string body = std::to_string(Save(*store, MakeChallenge("ICE1", 2))) + "~plain";

    EXPECT_EQ(Text(store->LoadRandom("ICE1", 2, BodyEncoding::Identity)), body);
    // The compressed form must unpack to the same text, id included, although the id was added
    // after the rest had been deflated.
    EXPECT_EQ(server_test::Gunzip(*store->LoadRandom("ICE1", 2, BodyEncoding::Gzip)), body);
    EXPECT_EQ(Text(store->LoadRandom("ICE1", 3, BodyEncoding::Identity)), std::nullopt);
    EXPECT_EQ(Text(store->LoadRandom("ICE2", 2, BodyEncoding::Identity)), std::nullopt);
    // Track names are matched with their case.
    EXPECT_EQ(Text(store->LoadRandom("ice1", 2, BodyEncoding::Identity)), std::nullopt);
    EXPECT_EQ(store->Count("ICE1", 2), 1);
}

TEST_P(ChallengeStoreTest, KeepsBodiesByteForByte) {
    auto store = Open();
    // The length is given because a string made from the bare literal would end at the first zero
    // byte. Zero and non-ASCII bytes would expose a store that treats bodies as text.
    std::string bytes("~\0\x01\xff\0", 5);
    std::int64_t id = Save(*store, MakeChallenge("SAND1", 0, bytes));
    EXPECT_EQ(Text(store->LoadRandom("SAND1", 0, BodyEncoding::Identity)),
              std::to_string(id) + bytes);
}

TEST_P(ChallengeStoreTest, PicksEveryChallengeOfAGroupSoonerOrLater) {
    auto store = Open();
    std::set<std::string> saved;
    // Saving to two groups in turn means the ids within one need not be consecutive, so a pick
    // cannot rely on an unbroken range.
    for (int i = 0; i < 5; ++i) {
        saved.insert(std::to_string(Save(*store, MakeChallenge("MARS1", 4))) + "~plain");
        Save(*store, MakeChallenge("MARS1", 5));  // a neighbour group that must never show up
    }
    EXPECT_EQ(Reachable(*store, "MARS1", 4), saved);
}

TEST_P(ChallengeStoreTest, SavesAGroupUnderFreshIdsInOrderAndNeverReusesThemAcrossReopening) {
    std::vector<std::int64_t> first;
    {
        // The inner block closes this store, so the later checks read what reached the database.
        auto store = Open();
        // RING2 stands between two RING1 entries, so ids must follow the order of the list and not
        // be handed out track by track.
        std::vector<PreparedChallenge> group = {MakeChallenge("RING1", 8, "~a"),
                                                MakeChallenge("RING2", 8, "~c"),
                                                MakeChallenge("RING1", 8, "~b")};
        first = store->SaveAll(group);
        ASSERT_EQ(first.size(), 3u);
        EXPECT_LT(first[0], first[1]);
        EXPECT_LT(first[1], first[2]);
        // RING2 has a single challenge, so the random pick has only one possible result.
        EXPECT_EQ(Text(store->LoadRandom("RING2", 8, BodyEncoding::Identity)),
                  std::to_string(first[1]) + "~c");
    }
    auto store = Open();
    EXPECT_EQ(store->Count("RING1", 8), 2);
    // Compared with the highest id from before the reopening: a counter that started afresh would
    // fail here.
    EXPECT_GT(Save(*store, MakeChallenge("RING1", 8)), first[2]);
}

TEST_P(ChallengeStoreTest, CountsEverySaveFromManyThreadsAtOnce) {
    auto store = Open();
    constexpr int threads = 6, savesEach = 20;
    std::vector<std::thread> workers;
    std::mutex idsMutex;
    std::set<std::int64_t> ids;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < savesEach; ++i) {
                // Each thread saves before it reads, so the group holds at least one challenge by
                // then and the load below must find one.
                std::int64_t id = Save(*store, MakeChallenge("POISON1", 6));
                // Readers run alongside the writers.
                EXPECT_NE(store->LoadRandom("POISON1", 6, BodyEncoding::Gzip), nullptr);
                std::lock_guard lock(idsMutex);
                ids.insert(id);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    // A repeated id would leave the set smaller than the 6 * 20 = 120 saves.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads * savesEach));
    EXPECT_EQ(store->Count("POISON1", 6), threads * savesEach);
}

// As several servers on one database: saves into the same groups, listed in
// opposite orders, all at once, under a retention bound.
TEST_P(ChallengeStoreTest, StoresSharingADatabaseHandOutDistinctIdsAndKeepEveryGroupWhole) {
    // Each track gets 2 * 15 = 30 saves and keeps 4, so pruning runs alongside the saves for
    // nearly the whole test.
    constexpr int keep = 4, rounds = 15;
    std::vector<std::unique_ptr<ChallengeStore>> stores;
    stores.push_back(Open(keep));
    stores.push_back(Open(keep));
    std::vector<std::thread> servers;
    std::mutex idsMutex;
    std::set<std::int64_t> ids;
    for (int s = 0; s < 2; ++s) {
        // The index s is captured by value because the loop moves on while the thread runs.
        servers.emplace_back([&, s] {
            std::vector<PreparedChallenge> group = {MakeChallenge("MOON1", 2),
                                                    MakeChallenge("MOON2", 2)};
            // If stores locked groups in list order, each could hold one group and wait for the
            // other's; the opposite orders would bring out such a deadlock.
            if (s == 1) std::swap(group[0], group[1]);
            for (int i = 0; i < rounds; ++i) {
                // An exception that left the thread's function would end the whole program, so it
                // is turned into a test failure here.
                try {
                    std::vector<std::int64_t> saved = stores[s]->SaveAll(group);
                    std::lock_guard lock(idsMutex);
                    ids.insert(saved.begin(), saved.end());
                } catch (const StoreError& error) {
                    ADD_FAILURE() << error.what();
                }
            }
        });
    }
    for (auto& server : servers) server.join();
    // Two stores times two challenges times 15 rounds makes 60 distinct ids.
    EXPECT_EQ(ids.size(), 2u * 2 * rounds);
    for (const char* track : {"MOON1", "MOON2"}) {
        // Counted through one store and picked through the other, so both must agree on what the
        // shared database holds.
        EXPECT_EQ(stores[0]->Count(track, 2), keep) << track;
        std::set<std::string> reachable = Reachable(*stores[1], track, 2);
        EXPECT_EQ(reachable.size(), static_cast<std::size_t>(keep)) << track;
        EXPECT_EQ(reachable.count(""), 0u) << track << ": a pick found an empty slot";
    }
}

TEST_P(ChallengeStoreTest, KeepsOnlyTheNewestChallengesOfEachGroupAndPicksAmongThemAlone) {
    std::vector<std::string> bodies;
    {
        auto store = Open(3);
        Save(*store, MakeChallenge("ICE2", 1));  // a neighbour group that keeps its own
        // Six saves under a bound of 3: drives 0 to 2 are pruned and 3 to 5 stay.
        for (int i = 0; i < 6; ++i) {
            // Long enough for a store to keep the body in memory, which must forget pruned ones.
            std::string after = "~drive" + std::to_string(i) + Noise(64000, i);
            // Bodies are collected in saving order, so the tail of the vector is what should
            // remain.
            bodies.push_back(std::to_string(Save(*store, MakeChallenge("ICE1", 1, after))) + after);
        }
        EXPECT_EQ(store->Count("ICE1", 1), 3);
        EXPECT_EQ(store->Count("ICE2", 1), 1);
        EXPECT_EQ(Reachable(*store, "ICE1", 1),
                  std::set<std::string>(bodies.end() - 3, bodies.end()));
    }
    // Restarted with a lower bound: the next save prunes down to it.
    auto store = Open(2);
    // The group holds 3 and this save makes 4, so pruning has to drop two challenges at once to
    // reach 2.
    bodies.push_back(std::to_string(Save(*store, MakeChallenge("ICE1", 1, "~last"))) + "~last");
    EXPECT_EQ(store->Count("ICE1", 1), 2);
    EXPECT_EQ(Reachable(*store, "ICE1", 1), std::set<std::string>(bodies.end() - 2, bodies.end()));
}

TEST_P(ChallengeStoreTest, RefusesADatabaseItCannotOpen) {
    // The error must come from opening, before any load or save.
    EXPECT_THROW(OpenChallengeStore(database->Unreachable(), 0), StoreError);
}

// Runs each case above once per store. The names end up in the test names, where GoogleTest wants
// letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(
    Stores, ChallengeStoreTest,
    ::testing::Values(StoreKind{"SQLite", [] { return std::make_unique<SqliteTestDatabase>(); }},
                      StoreKind{"PostgreSQL",
                                [] { return std::make_unique<PostgresTestDatabase>(); }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

}  // namespace
}  // namespace server
