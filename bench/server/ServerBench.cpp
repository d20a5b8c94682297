// Costs of an upload on the server: validating the form, checking that its
// drive is one a cart could drive, and compressing the download body once. Compression levels are
// compared on the same body, beside libdeflate's, which the server used before; the "ratio"
// counter is compressed size / raw size.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include "server/ChallengeUpload.h"
#include "server/DrivePlausibility.h"
#include "server/Gzip.h"
#include "tests/server/ChallengeForms.h"

namespace {

const std::string& RaceForm() {
    static const std::string form =
        server_test::EncodeForm(server_test::MakeChallengeFields({.samples = 9300}));
    return form;
}

const std::string& RaceBody() {
    static const std::string body =
        server::FormatLoadResponse(1, server::ParseChallengeUpload(RaceForm()));
    return body;
}

void ParseFullRaceUpload(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(server::ParseChallengeUpload(RaceForm()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RaceForm().size()));
}
BENCHMARK(ParseFullRaceUpload)->Unit(benchmark::kMillisecond);

void CheckFullRacePlausibility(benchmark::State& state) {
    const server::ChallengeUpload upload = server::ParseChallengeUpload(RaceForm());
    for (auto _ : state) server::CheckPlausibleDrive(upload);
}
BENCHMARK(CheckFullRacePlausibility)->Unit(benchmark::kMillisecond);

void ReportCompression(benchmark::State& state, std::size_t size) {
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(RaceBody().size());
    state.counters["raw_bytes"] = static_cast<double>(RaceBody().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RaceBody().size()));
}

void GzipFullRaceBody(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    std::size_t size = 0;
    for (auto _ : state) size = server::GzipCompress(RaceBody(), level).size();
    ReportCompression(state, size);
}
BENCHMARK(GzipFullRaceBody)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void LibdeflateFullRaceBody(benchmark::State& state) {
    auto* compressor = libdeflate_alloc_compressor(static_cast<int>(state.range(0)));
    std::string out(libdeflate_gzip_compress_bound(compressor, RaceBody().size()), '\0');
    std::size_t size = 0;
    for (auto _ : state)
        size = libdeflate_gzip_compress(compressor, RaceBody().data(), RaceBody().size(),
                                        out.data(), out.size());
    libdeflate_free_compressor(compressor);
    ReportCompression(state, size);
}
BENCHMARK(LibdeflateFullRaceBody)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
