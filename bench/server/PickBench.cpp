// How long a random pick takes as the table grows, on SQLite and on
// PostgreSQL: one group of 1,000 and one of 200,000 challenges, each alone in
// its database, so the draw ranges over the whole table. Bodies are short, so
// the figures are the look-ups, not the copying of a 0.5 MB race. For
// contrast, the pick the slot scheme avoids: ORDER BY random() over the group.
//
// bench/server/picks.sh runs it with a fresh PostgreSQL and a temporary
// folder: GRAVCART_BENCH_POSTGRES_URI names the server, GRAVCART_BENCH_FOLDER
// the folder for the SQLite files, and each size gets a schema pick_N.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "server/Gzip.h"
#include "server/StoreChoice.h"

namespace {

constexpr int fillGroup = 1000;  // challenges per SaveAll while filling

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        throw std::runtime_error(std::string(name) + " is not set: run bench/server/picks.sh");
    return value;
}

std::string PostgresUri(std::int64_t size) {
    return Environment("GRAVCART_BENCH_POSTGRES_URI") + "&options=-csearch_path%3Dpick_" +
           std::to_string(size);
}

std::string Database(bool postgres, std::int64_t size) {
    if (postgres) return PostgresUri(size);
    return Environment("GRAVCART_BENCH_FOLDER") + "/pick_" + std::to_string(size) + ".db";
}

// The store of that kind holding `size` challenges of ICE1, group 3; filled
// on first use.
server::ChallengeStore& FilledStore(bool postgres, std::int64_t size) {
    static std::map<std::pair<bool, std::int64_t>, std::unique_ptr<server::ChallengeStore>> stores;
    auto& store = stores[{postgres, size}];
    if (store) return *store;
    store = server::OpenChallengeStore(Database(postgres, size), 0);
    std::string bodyAfterId =
        "~3~4~2~1~Paint_Red~Paint_White~Rim_Chrome~AAEAAAD/////~181.5~False~Racer";
    std::vector<server::PreparedChallenge> group(
        fillGroup, {.trackId = "ICE1",
                    .vehiclePowerGroup = 3,
                    .username = "Racer",
                    .bodyAfterId = bodyAfterId,
                    .deflatedBodyAfterId = server::DeflateCompress(bodyAfterId)});
    for (std::int64_t stored = store->Count("ICE1", 3); stored < size; stored += fillGroup)
        store->SaveAll(std::span(group.data(), std::min<std::int64_t>(fillGroup, size - stored)));
    return *store;
}

void Pick(benchmark::State& state, bool postgres) {
    server::ChallengeStore& store = FilledStore(postgres, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.LoadRandom("ICE1", 3, server::BodyEncoding::Gzip));
}
BENCHMARK_CAPTURE(Pick, SQLite, false)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pick, PostgreSQL, true)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void PickByOrderingTheGroupAtRandom(benchmark::State& state) {
    FilledStore(true, state.range(0));
    PGconn* db = PQconnectdb(PostgresUri(state.range(0)).c_str());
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
BENCHMARK(PickByOrderingTheGroupAtRandom)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
