// The cost of the shortest round-trip text beside the standard library's
// to_chars and from_chars, on the numbers the game writes: race times,
// coins and random values. The challenge files and the upload form hold a
// few numbers each, so a few microseconds a number stays far below the
// cost of their replay arrays. Run with --benchmark_repetitions=10
// --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "engine/FloatText.h"

namespace {

template <class T>
std::vector<T> GameNumbers() {
    std::vector<T> values = {T(63.52), T(180), T(0.02), T(482750), T(1) / T(3), T(1e-6)};
    std::mt19937 random(7);
    std::uniform_real_distribution<T> times(T(20), T(240));
    for (int i = 0; i < 250; ++i) values.push_back(times(random));
    return values;
}

template <class T>
void BM_FormatShortest(benchmark::State& state) {
    const std::vector<T> values = GameNumbers<T>();
    for (auto _ : state)
        for (T value : values)
            benchmark::DoNotOptimize(
                engine::FormatShortest(value, engine::FloatLayout::Scientific));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

template <class T>
void BM_ToChars(benchmark::State& state) {
    const std::vector<T> values = GameNumbers<T>();
    char buffer[64];
    for (auto _ : state)
        for (T value : values) {
            char* end =
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                    .ptr;
            benchmark::DoNotOptimize(std::string(buffer, end));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

template <class T>
std::vector<std::string> GameTexts() {
    std::vector<std::string> texts;
    for (T value : GameNumbers<T>())
        texts.push_back(engine::FormatShortest(value, engine::FloatLayout::Scientific));
    return texts;
}

template <class T>
void BM_ParseFloating(benchmark::State& state) {
    const std::vector<std::string> texts = GameTexts<T>();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(engine::ParseFloating<T>(text));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

template <class T>
void BM_FromChars(benchmark::State& state) {
    const std::vector<std::string> texts = GameTexts<T>();
    for (auto _ : state)
        for (const std::string& text : texts) {
            T value{};
            benchmark::DoNotOptimize(
                std::from_chars(text.data(), text.data() + text.size(), value));
            benchmark::DoNotOptimize(value);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

BENCHMARK(BM_FormatShortest<float>);
BENCHMARK(BM_ToChars<float>);
BENCHMARK(BM_FormatShortest<double>);
BENCHMARK(BM_ToChars<double>);
BENCHMARK(BM_ParseFloating<float>);
BENCHMARK(BM_FromChars<float>);
BENCHMARK(BM_ParseFloating<double>);
BENCHMARK(BM_FromChars<double>);

}  // namespace

BENCHMARK_MAIN();
