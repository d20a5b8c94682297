#pragma once

#include <optional>
#include <string>

namespace loadtest {

// gravcart-loadtest's command line.
struct LoadTestOptions {
    std::string serverUrl;       // the challenge server's base address
    float players = 1;           // virtual players to start, 1 to 100000
    double speed = 1;            // game seconds per wall second, 0.01 to 1000
    double durationSeconds = 0;  // wall seconds to run; 0 runs until SIGINT or SIGTERM
    int threads = 1;             // engines, each on a thread with its share of the players, 1 to 64
};

// The options, or none with `error` set to what is wrong.
std::optional<LoadTestOptions> ParseLoadTestOptions(int argc, const char* const* argv,
                                                    std::string& error);

inline constexpr const char* kLoadTestUsage =
    "usage: gravcart-loadtest --server URL --players N [--speed K] [--duration S]\n"
    "                         [--threads T]\n"
    "Runs N of the game's virtual players against the challenge server at URL on a\n"
    "headless engine whose clock runs K times faster than the wall clock (default 1),\n"
    "for S wall seconds (default: until interrupted). Prints one line a second and a\n"
    "summary. T engines (default: one per 100 players, at most 8) share the players.\n"
    "Exits 0 when no request failed, 1 otherwise, 2 for a bad command line.\n"
    "The server needs a challenge for track ICE1, group 1, before players start.\n";

}  // namespace loadtest
