/*
 * Runs the load tool as a child process against a real server and judges it by its exit code and
 * printed text. One test stores a challenge first, so that virtual players can start, and reads
 * the summary; the other expects failures from an empty server and from bad arguments.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"

// gravcart-loadtest run for a couple of seconds against a real server.

namespace {

struct ToolRun {
    // Stays -1 if the tool couldn't be launched or didn't exit normally, so it can't pass for one
    // of the expected codes.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string(GRAVCART_LOADTEST_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // The output is read to its end first; pclose then waits for the tool and returns its wait
    // status.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

server_test::ServerProcessSettings Uncapped() {
    server_test::ServerProcessSettings settings;
    // A limit of 0 turns the upload cap off, as the function's name says, for the uploads of both
    // the test and the tool.
    settings.extraArguments = {"--uploads-per-minute", "0"};
    return settings;
}

TEST(LoadTool, RunsVirtualPlayersAndSumsUpTheirRequests) {
    server_test::ServerProcess server(Uncapped());
    const server_test::HttpResult stored = server_test::PostForm(
        server.BaseUrl() + "/SaveChallenge.php",
        server_test::EncodeForm(
            server_test::MakeChallengeFields({.trackId = "ICE1", .vehiclePowerGroup = 1})));
    ASSERT_EQ(stored.status, 200) << stored.body;

    // 2 s at 80 times the game's pace: every player is past its first wait
    // (at most 99 s) and has downloaded at least once.
    const ToolRun run =
        RunTool("--server " + server.BaseUrl() + " --players 4 --speed 80 --duration 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("t=1s game="), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("players 4/4"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("summary: "), std::string::npos) << run.output;
    // The search starts at the summary, so earlier lines beginning with "load" don't count. A
    // missing summary makes the start npos, the result npos too, and the assertion fails.
    const size_t load = run.output.find("\nload ", run.output.find("summary: "));
    ASSERT_NE(load, std::string::npos) << run.output;
    EXPECT_NE(run.output.substr(load, 6), "\nload 0") << run.output;
    EXPECT_NE(run.output.find("errors 0", load), std::string::npos) << run.output;
}

TEST(LoadTool, FailsWhenNoPlayerCanStartOrTheCommandLineIsWrong) {
    server_test::ServerProcess server(Uncapped());
    struct Row {
        const char* why;
        std::string arguments;
        int exitCode;
        const char* says;
    } rows[] = {
        {"an empty server: no start-up challenge",
         "--server " + server.BaseUrl() + " --players 2 --duration 1", 1,
         "no virtual player started"},
        {"no players given", "--server " + server.BaseUrl(), 2, "--players is required"},
        {"not an http address", "--server ftp://x --players 1", 2, "--server must be"},
        {"a speed of nothing", "--server " + server.BaseUrl() + " --players 1 --speed 0", 2,
         "--speed must be"},
    };
    for (const Row& row : rows) {
        const ToolRun run = RunTool(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.why << "\n" << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << row.why << "\n" << run.output;
    }
}

}  // namespace
