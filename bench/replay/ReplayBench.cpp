// Encoding and decoding one full race's replay, against plain Base64 of the
// same number of bytes measured in the same run. The ratios at the end are
// the figures to watch: the record framing should cost little on top of
// Base64 itself (target: encode / Base64 <= 1.5).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <random>

#include "replay/Base64.h"
#include "replay/Replay.h"

namespace {

using engine::Vector3;

// 186 s of race at one sample per 0.02 s physics step.
constexpr int kSamples = 9300;
constexpr float kStep = 0.02f;

// A drive over rolling hills: speeding up, a boost now and then, jumps, a
// few hits, the fuel running out near the end.
struct Drive {
    std::vector<Vector3> rootPositions, rootRotations;
    std::vector<Replay::WheelPositionSample> wheelPositions;
    std::vector<Replay::WheelXRotationSample> wheelXRotations;
    std::vector<float> durability;
    std::vector<int> boost, stream;
    std::vector<bool> jumps;

    Drive() {
        std::mt19937 rng(186);
        std::normal_distribution<float> wobble(0.0f, 0.01f);
        float z = 0, speed = 0, wheelAngle = 0, health = 100;
        for (int i = 0; i < kSamples; ++i) {
            float t = i * kStep;
            speed = std::min(speed + 0.05f, 32.0f);
            z += speed * kStep;
            float y = 2.0f + 6.0f * std::sin(z * 0.01f) + 1.5f * std::sin(z * 0.043f);
            float slope = 0.06f * std::cos(z * 0.01f) + 0.0645f * std::cos(z * 0.043f);
            float pitch = -std::atan(slope) * 180.0f / std::numbers::pi_v<float>;
            rootPositions.push_back({wobble(rng), y, z});
            rootRotations.push_back({pitch < 0 ? pitch + 360.0f : pitch, wobble(rng), wobble(rng)});
            wheelAngle = std::fmod(wheelAngle + speed * kStep / 0.35f * 57.29578f, 360.0f);
            Replay::WheelPositionSample wheels;
            Replay::WheelXRotationSample angles;
            for (int w = 0; w < 4; ++w) {
                float side = w % 2 == 0 ? 0.9f : -0.9f;
                float along = w < 2 ? 1.2f : -1.2f;
                wheels[w] = {side + wobble(rng), y - 0.4f + along * slope, z + along};
                angles[w] = wheelAngle + wobble(rng);
            }
            wheelPositions.push_back(wheels);
            wheelXRotations.push_back(angles);
            if (i % 1700 == 900) health -= 12.5f;
            durability.push_back(health);
            bool fuelEmpty = t > 170.0f;
            boost.push_back(fuelEmpty ? 2 : (i % 600 < 90 ? 1 : 0));
            stream.push_back(i % 450 < 200 ? 0 : (i % 450 < 350 ? 1 : 2));
            jumps.push_back(i % 733 == 400);
        }
    }

    Replay Record() const {
        return Replay(
            rootPositions, rootRotations, wheelPositions, wheelXRotations, durability, boost,
            stream, 186.0f, jumps, false,
            std::make_shared<Controller::Configuration>(5, 6, 4, 3, "blue", "black", "gold"));
    }
};

const Drive& TheDrive() {
    static const Drive drive;
    return drive;
}
const Replay& TheReplay() {
    static const Replay replay = TheDrive().Record();
    return replay;
}

// Bytes of the eight streams together: 28+4n three times, 28+n, 38+12n twice,
// 38+16n and 42+48n.
constexpr std::size_t kStreamBytes = 3 * (28 + 4 * kSamples) + (28 + kSamples) +
                                     2 * (38 + 12 * kSamples) + (38 + 16 * kSamples) +
                                     (42 + 48 * kSamples);

void EncodeRecordedDrive(benchmark::State& state) {
    const Drive& drive = TheDrive();
    for (auto _ : state) benchmark::DoNotOptimize(drive.Record());
    state.SetBytesProcessed(state.iterations() * kStreamBytes);
}

void EncodeDecodedArrays(benchmark::State& state) {
    const Replay& r = TheReplay();
    auto rootPositions = r.GetRootPositions(), rootRotations = r.GetRootRotations(),
         wheelXRotations = r.GetWheelXRotations();
    auto wheelPositions = r.GetWheelPositions();
    auto durability = r.GetDurabilityConditions();
    auto boost = r.GetBoostConditions(), stream = r.GetStreamConditions();
    auto jumps = r.GetJumpConditions();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Replay(rootPositions, rootRotations, wheelPositions,
                                        wheelXRotations, durability, boost, stream, r.time, jumps,
                                        false, r.configuration));
    }
    state.SetBytesProcessed(state.iterations() * kStreamBytes);
}

void PlainBase64Encode(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(kStreamBytes);
    std::mt19937 rng(1);
    for (auto& b : bytes) b = std::uint8_t(rng());
    for (auto _ : state) benchmark::DoNotOptimize(Base64Encode(bytes));
    state.SetBytesProcessed(state.iterations() * kStreamBytes);
}

void DecodeReplay(benchmark::State& state) {
    const Replay& r = TheReplay();
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.GetRootPositions());
        benchmark::DoNotOptimize(r.GetRootRotations());
        benchmark::DoNotOptimize(r.GetWheelPositions());
        benchmark::DoNotOptimize(r.GetWheelXRotations());
        benchmark::DoNotOptimize(r.GetDurabilityConditions());
        benchmark::DoNotOptimize(r.GetBoostConditions());
        benchmark::DoNotOptimize(r.GetStreamConditions());
        benchmark::DoNotOptimize(r.GetJumpConditions());
    }
    state.SetBytesProcessed(state.iterations() * kStreamBytes);
}

void PlainBase64Decode(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(kStreamBytes);
    std::mt19937 rng(2);
    for (auto& b : bytes) b = std::uint8_t(rng());
    std::string text = Base64Encode(bytes);
    for (auto _ : state) {
        Base64Reader reader(text);
        std::vector<std::uint8_t> out(reader.Remaining());
        reader.Read(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * kStreamBytes);
}

BENCHMARK(EncodeRecordedDrive)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeDecodedArrays)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBase64Encode)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeReplay)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBase64Decode)->Unit(benchmark::kMicrosecond);

// The console table as usual, plus each benchmark's median time per
// iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto& t = times[run.run_name.function_name];
            if (run.run_type == Run::RT_Iteration) {
                t.push_back(run.GetAdjustedRealTime());
            } else if (run.aggregate_name == "median") {
                t = {run.GetAdjustedRealTime()};  // repetitions: take the library's median
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Median(const std::string& name) {
        auto& t = times.at(name);
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    bool Has(const std::string& name) const {
        auto it = times.find(name);
        return it != times.end() && !it->second.empty();
    }

  private:
    std::map<std::string, std::vector<double>> times;
};

void PrintRatio(RatioReporter& reporter, const char* what, const char* measured,
                const char* reference) {
    if (!reporter.Has(measured) || !reporter.Has(reference)) return;
    std::printf("%-40s %.3f\n", what, reporter.Median(measured) / reporter.Median(reference));
}

}  // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the process. Otherwise glibc hands the replay's
    // eight texts back to the kernel after every iteration and the next one
    // pays page faults that the single-buffer reference never does: the
    // figures would compare the allocator's trimming instead of the encoders.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest glibc takes
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%s samples, %zu stream bytes\n", std::to_string(kSamples).c_str(), kStreamBytes);
    PrintRatio(reporter, "encode recorded drive / Base64 encode", "EncodeRecordedDrive",
               "PlainBase64Encode");
    PrintRatio(reporter, "encode decoded arrays / Base64 encode", "EncodeDecodedArrays",
               "PlainBase64Encode");
    PrintRatio(reporter, "decode replay / Base64 decode", "DecodeReplay", "PlainBase64Decode");
    benchmark::Shutdown();
}
