// Fills a store with short challenges of one track and group, for the
// download benchmarks at scale (picks.sh).
//   fill_challenge_store DATABASE COUNT [TRACK] [GROUP]
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "bench/server/FillStore.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATABASE COUNT [TRACK] [GROUP]\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    try {
        bench::FillStore(argv[1], std::stoll(argv[2]), argc > 3 ? argv[3] : "ICE1",
                         argc > 4 ? std::stoi(argv[4]) : 3);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fill_challenge_store: %s\n", e.what());
        return 1;
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s challenges in %.1f s\n", argv[2], took.count());
    return 0;
}
