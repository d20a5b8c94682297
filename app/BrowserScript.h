#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "app/driver/Driver.h"
#include "engine/net/HttpClient.h"

namespace app {

// Driver commands (docs/automation.md) played in the browser game, from a
// text file the page's server hands out: how a headless browser plays the
// game. The page's thread may never wait, so the two commands that wait do
// it across page frames: `frames N` lets N frames of the page run, and
// `wait-http SECONDS` lets them run until no request is in flight (or the
// time is up). Every other command runs at once, in the order given, as in
// the window's --script. Each answer is one JSON line on the console and in
// the page's element "driver-answers".
class BrowserScript {
  public:
    // Starts downloading the script at `url`.
    BrowserScript(Driver& driver, std::string url);

    // Runs the commands due before this page frame: up to one that waits
    // for page frames, or on from where that wait has ended. Nothing while
    // the script is still downloading.
    void RunDue();

  private:
    struct Wait {
        int framesLeft = 0;  // `frames`; -1 for `wait-http`
        std::chrono::steady_clock::time_point started, deadline;
        int framesRun = 0;
    };
    void Answer(const nlohmann::json& answer);
    // Starts the command; true when it answered at once.
    bool Start(const std::string& line);
    // Moves the running wait on by one page frame; true once it answered.
    bool Continue();

    Driver& driver_;
    std::string url_;
    std::optional<engine::HttpRequest> download_;
    std::deque<std::string> lines_;
    std::optional<Wait> wait_;
};

}  // namespace app
