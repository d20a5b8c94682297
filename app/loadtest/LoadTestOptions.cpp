/*
 * Turns the load test's command line into a LoadTestOptions, reading it as pairs of name and
 * value. The first problem ends the parse with its reason in error and no options, so a caller
 * gets a complete set or nothing. Checks that need the whole line come after the loop, which lets
 * options stand in any order; a repeated option takes its last value.
 */
#include "app/loadtest/LoadTestOptions.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/TextParsing.h"

namespace loadtest {

namespace {
// A number within [low, high], or none.
std::optional<double> NumberIn(std::string_view text, double low, double high) {
    // Text that does not parse and a number out of range give the same empty result; both bounds
    // are allowed.
    std::optional<double> value = engine::ParseNumber<double>(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}
}  // namespace

std::optional<LoadTestOptions> ParseLoadTestOptions(int argc, const char* const* argv,
                                                    std::string& error) {
    auto fail = [&error](std::string why) {
        error = std::move(why);
        return std::optional<LoadTestOptions>{};
    };
    LoadTestOptions options;
    bool hasPlayers = false, hasThreads = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Checked before the name is, so a lone last word is reported as lacking a value even if
        // it is unknown.
        if (i + 1 >= argc) return fail(std::string(name) + " needs a value");
        const std::string_view value = argv[++i];
        if (name == "--server") {
            options.serverUrl = value;
            while (!options.serverUrl.empty() && options.serverUrl.back() == '/')
                options.serverUrl.pop_back();
        } else if (name == "--players") {
            std::optional<double> n = NumberIn(value, 1, 100000);
            if (!n) return fail("--players must be 1 to 100000");
            options.players = static_cast<float>(*n);
            hasPlayers = true;
        } else if (name == "--speed") {
            std::optional<double> k = NumberIn(value, 0.01, 1000);
            if (!k) return fail("--speed must be 0.01 to 1000");
            options.speed = *k;
        } else if (name == "--threads") {
            std::optional<double> t = NumberIn(value, 1, 64);
            if (!t || *t != std::floor(*t)) return fail("--threads must be a whole 1 to 64");
            options.threads = static_cast<int>(*t);
            hasThreads = true;
        } else if (name == "--duration") {
            std::optional<double> s = NumberIn(value, 0, 1e7);
            if (!s) return fail("--duration must be 0 or more seconds");
            options.durationSeconds = *s;
        } else {
            return fail("unknown option " + std::string(name));
        }
    }
    if (!options.serverUrl.starts_with("http://") && !options.serverUrl.starts_with("https://"))
        return fail("--server must be an http:// or https:// address");
    if (!hasPlayers) return fail("--players is required");
    // One engine per 100 players, rounded up and held to 8: 250 players give 3, 5000 give 8.
    if (!hasThreads)
        options.threads = std::clamp(static_cast<int>(std::ceil(options.players / 100)), 1, 8);
    return options;
}

}  // namespace loadtest
