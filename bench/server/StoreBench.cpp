// The two stores side by side.
//
// Picks: how long a random pick takes as the table grows, with one group of
// 1,000 and one of 1,000,000 challenges, each alone in its database, so the
// draw ranges over the whole table. Bodies are short, so the figures are the
// look-ups, not the copying of a 0.5 MB race. For contrast, the pick the slot
// scheme avoids: ORDER BY random() over the group.
//
// Saves: the writer's share of an upload, SaveAll of groups of 32 full races
// into a full group (each save prunes one), so uploads/s is what one writer
// thread could commit.
//
// bench/server/stores.sh runs it with a fresh PostgreSQL and a temporary
// folder: GRAVCART_BENCH_POSTGRES_URI names the server, GRAVCART_BENCH_FOLDER
// the folder for the SQLite files, and each database is a schema there.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/server/FillStore.h"
#include "server/ChallengeUpload.h"
#include "server/Gzip.h"
#include "server/StoreChoice.h"
#include "tests/server/ChallengeForms.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        throw std::runtime_error(std::string(name) + " is not set: run bench/server/stores.sh");
    return value;
}

// Each database has a name: a schema, or a SQLite file.
std::string PostgresUri(const std::string& name) {
    return Environment("GRAVCART_BENCH_POSTGRES_URI") + "&options=-csearch_path%3D" + name;
}

std::string Database(bool postgres, const std::string& name) {
    if (postgres) return PostgresUri(name);
    return Environment("GRAVCART_BENCH_FOLDER") + "/" + name + ".db";
}

std::string PickDatabase(std::int64_t size) { return "pick_" + std::to_string(size); }

// `count` uploads of one track and group with the same body.
std::vector<server::PreparedChallenge> Copies(std::size_t count, const std::string& trackId,
                                              int group, const std::string& bodyAfterId) {
    return std::vector<server::PreparedChallenge>(
        count, {.trackId = trackId,
                .vehiclePowerGroup = group,
                .username = "Racer",
                .bodyAfterId = server::DeflateText(bodyAfterId)});
}

// The store of that kind holding `size` challenges of ICE1, group 3; filled
// on first use.
server::ChallengeStore& FilledStore(bool postgres, std::int64_t size) {
    static std::map<std::pair<bool, std::int64_t>, std::unique_ptr<server::ChallengeStore>> stores;
    auto& store = stores[{postgres, size}];
    if (store) return *store;
    std::string database = Database(postgres, PickDatabase(size));
    bench::FillStore(database, size, "ICE1", 3);
    store = server::OpenChallengeStore(database, 0);
    return *store;
}

void Pick(benchmark::State& state, bool postgres) {
    server::ChallengeStore& store = FilledStore(postgres, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.LoadRandom("ICE1", 3, server::BodyEncoding::Gzip));
}
BENCHMARK_CAPTURE(Pick, SQLite, false)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pick, PostgreSQL, true)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void PickByOrderingTheGroupAtRandom(benchmark::State& state) {
    FilledStore(true, state.range(0));
    PGconn* db = PQconnectdb(PostgresUri(PickDatabase(state.range(0))).c_str());
    const char* sql =
        "SELECT b.bytes FROM challenges c JOIN gzip_bodies b ON b.id = c.id "
        "WHERE c.track_id = 'ICE1' AND c.power_group = 3 ORDER BY random() LIMIT 1";
    for (auto _ : state) {
        PGresult* result = PQexec(db, sql);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) state.SkipWithError(PQerrorMessage(db));
        PQclear(result);
    }
    PQfinish(db);
}
BENCHMARK(PickByOrderingTheGroupAtRandom)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

constexpr int racesPerSave = 32, keptPerGroup = 64;

void SaveFullRaces(benchmark::State& state, bool postgres) {
    server::ChallengeUpload upload = server::ParseChallengeUpload(server_test::EncodeForm(
        server_test::MakeChallengeFields({.samples = 9300, .trackId = "SAND1"})));
    std::string bodyAfterId = server::FormatLoadResponseAfterId(upload);
    std::vector<server::PreparedChallenge> races = Copies(racesPerSave, "SAND1", 5, bodyAfterId);
    auto store = server::OpenChallengeStore(Database(postgres, "saves"), keptPerGroup);
    while (store->Count("SAND1", 5) < keptPerGroup) store->SaveAll(races);
    for (auto _ : state) store->SaveAll(races);
    state.SetItemsProcessed(state.iterations() * racesPerSave);
}
BENCHMARK_CAPTURE(SaveFullRaces, SQLite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SaveFullRaces, PostgreSQL, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
