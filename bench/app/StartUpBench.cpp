// Start-up of the game: from process start to "MainMenu" active, in wall
// time, through the real driver with a fresh data folder each time.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Child {
    pid_t pid;
    FILE* in;
    FILE* out;
};

Child Spawn(const fs::path& dataDir) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::abort();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[1]);
        close(fromChild[0]);
        execl(GRAVCART_DRIVER_PATH, GRAVCART_DRIVER_PATH, "--data-dir", dataDir.c_str(), nullptr);
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    return {pid, fdopen(toChild[1], "w"), fdopen(fromChild[0], "r")};
}

nlohmann::json Ask(Child& c, const char* line) {
    std::fputs(line, c.in);
    std::fputc('\n', c.in);
    std::fflush(c.in);
    char buffer[65536];
    if (!std::fgets(buffer, sizeof buffer, c.out)) return nullptr;
    return nlohmann::json::parse(buffer);
}

void StartUpToMainMenu(benchmark::State& state) {
    double gameTime = 0;
    for (auto _ : state) {
        test_support::TempFolder dir("bench");
        auto start = std::chrono::steady_clock::now();
        Child c = Spawn(dir.path());
        // One frame at a time, as fast as the machine allows, until the menu shows.
        for (;;) {
            auto answer = Ask(c, "advance 0.016666666666666666");
            gameTime = answer["time"].get<double>();
            if (Ask(c, "scene").value("scene", std::string()) == "MainMenu") break;
        }
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        std::fclose(c.in);
        waitpid(c.pid, nullptr, 0);
        std::fclose(c.out);
    }
    state.counters["game_seconds"] = gameTime;
}
BENCHMARK(StartUpToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
