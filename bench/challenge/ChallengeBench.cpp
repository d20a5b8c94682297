// The challenge client's own costs on the main thread, for a full-length
// race (9000 physics steps, about 1.3 MB of arrays): reading a downloaded
// answer, building an upload, and the HTTP client's poll each frame.
// Reference: copying the answer's bytes once, measured in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "challenge/ChallengeData.h"
#include "challenge/SaveChallengeForm.h"
#include "engine/Log.h"
#include "engine/net/HttpClient.h"
#include "tests/challenge/ChallengeTestData.h"
#include "tests/engine/net/LoopbackServer.h"

namespace {

const Controller::PlayerChallenge& FullRace() {
    static const Controller::PlayerChallenge race = challenge_test::MakeRace(9000, 11);
    return race;
}

const std::string& FullAnswer() {
    static const std::string body =
        challenge_test::Join(challenge_test::ResponseFields(FullRace(), "812"));
    return body;
}

void BM_Reference_CopyAnswer(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy = FullAnswer();
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FullAnswer().size()));
}
BENCHMARK(BM_Reference_CopyAnswer);

void BM_ReadAnswer(benchmark::State& state) {
    for (auto _ : state) {
        auto data =
            Controller::ParseChallengeFields(Controller::SplitChallengeFields(FullAnswer()));
        benchmark::DoNotOptimize(Controller::BuildPlayerChallenge(*data));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FullAnswer().size()));
}
BENCHMARK(BM_ReadAnswer)->Unit(benchmark::kMillisecond);

void BM_BuildUpload(benchmark::State& state) {
    for (auto _ : state) {
        std::string body = Controller::BuildSaveChallengeForm(FullRace(), 3).Encode();
        benchmark::DoNotOptimize(body.data());
    }
}
BENCHMARK(BM_BuildUpload)->Unit(benchmark::kMillisecond);

// One frame's poll with `state.range(0)` requests waiting on a silent server.
void BM_PollPerFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    LoopbackServer server(
        [](const LoopbackServer::Received&) { return LoopbackServer::Reply::Silent(); });
    engine::Engine engine;
    auto& http = engine.GetSubsystem<engine::HttpClient>();
    for (int i = 0; i < state.range(0); ++i) http.Get(server.Url("/LoadChallenge.php"));
    for (int i = 0; i < 20; ++i) http.Poll();  // connections made and requests sent
    for (auto _ : state) http.Poll();
}
BENCHMARK(BM_PollPerFrame)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
