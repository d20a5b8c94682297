// The cost of filtering a challenger's name, which the race lobby does for
// every challenger it shows. Target: FilterString with the shipped word
// list at most 2 µs per name (the perName counter); a hostile 40,000-letter
// name takes milliseconds, not seconds. Run with
// --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for
// the median.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "content/UnwantedWords.h"
#include "engine/Log.h"
#include "menus/ChatFilter.h"

namespace {

constexpr int kNames = 100000;

// Names as players pick them: one or two name parts, sometimes with digits,
// a separator, gamer decorations or accented and non-Latin letters; about
// one in twenty hides a listed word, stretched, in capitals or in
// look-alike characters.
std::vector<std::string> GeneratePlayerNames(int count) {
    const std::vector<std::string> parts = {
        "Turbo", "Racer", "Drift",  "Ace",   "Ghost", "Blaze", "Nova",  "Kira", "Zed",
        "Luna",  "Viper", "Rex",    "Comet", "Pixel", "Storm", "Jet",   "Mika", "Orbit",
        "Zoë",   "Ñandú", "Łukasz", "Дима",  "Søren", "José",  "Chloé", "東京", "Björn"};
    const std::vector<std::string> dirty = {"fuuuck", "5h1t",   "B!TCH",    "a$$hole",
                                            "n1gga",  "Wanker", "d1ckhead", "porn0"};
    const std::vector<std::string> separators = {"", "", "_", " ", "-", "."};
    std::mt19937 random(2026);
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string name = percent(random) < 10 ? "xX" : "";
        name += pick(parts);
        if (percent(random) < 60) name += pick(separators) + pick(parts);
        if (percent(random) < 5) name += pick(dirty);
        if (percent(random) < 50) {
            name += std::to_string(std::uniform_int_distribution<int>(0, 9999)(random));
        }
        if (name.starts_with("xX")) name += "Xx";
        names.push_back(std::move(name));
    }
    return names;
}

void BM_FilterString(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    ChatFilter filter;
    filter.dirtyWordList = content::LoadUnwantedWords();
    filter.GenerateTree();
    const std::vector<std::string> names = GeneratePlayerNames(kNames);
    int dirty = 0;
    for (auto _ : state) {
        dirty = 0;
        for (const std::string& name : names) {
            ChatFilter::FilterResult result = filter.FilterString(name);
            dirty += result.dirty;
            benchmark::DoNotOptimize(result);
        }
    }
    state.counters["perName"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["dirtyNames"] = dirty;
}
BENCHMARK(BM_FilterString)->Unit(benchmark::kMillisecond);

// A hostile name: 40,000 repeats of a listed word's first letter. Each
// start walks the run, so the cost per character is one walk's limit.
void BM_FilterLongRunOfOneLetter(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    ChatFilter filter;
    filter.dirtyWordList = content::LoadUnwantedWords();
    filter.GenerateTree();
    const std::string name(40000, 's');
    for (auto _ : state) benchmark::DoNotOptimize(filter.FilterString(name));
}
BENCHMARK(BM_FilterLongRunOfOneLetter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
