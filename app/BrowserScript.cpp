/*
 * Downloads a text of driver commands and plays it a stretch at a time, as the page calls RunDue
 * before each of its frames. Commands are taken from a queue and answered at once by the driver,
 * except the two that wait: these leave their state in wait_, and Continue moves it on at later
 * calls until it answers and the queue can go on.
 */
#include "app/BrowserScript.h"

#include <emscripten/emscripten.h>

#include <iostream>
#include <sstream>

#include "engine/TextParsing.h"

// clang-format off
EM_JS(void, ShowAnswer, (const char* line), {
    var answers = document.getElementById("driver-answers");
    if (!answers) {
        answers = document.createElement("pre");
        answers.id = "driver-answers";
        document.body.appendChild(answers);
    }
    answers.textContent += UTF8ToString(line) + "\n";
});
// clang-format on

namespace app {

namespace {
// How long the whole script may take to arrive.
constexpr double kDownloadTimeout = 30;  // seconds
}  // namespace

BrowserScript::BrowserScript(Driver& driver, std::string url)
    : driver_(driver), url_(std::move(url)) {
    // Reads url_, as the parameter url has been moved from by now.
    download_ = driver_.engine().GetSubsystem<engine::HttpClient>().Get(url_, kDownloadTimeout);
}

void BrowserScript::Answer(const nlohmann::json& answer) {
    // With replace, invalid UTF-8 becomes a substitute character; by default dump would throw, and
    // the page's Frame would stop for good.
    std::string line = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::cout << line << std::endl;
    ShowAnswer(line.c_str());
}

void BrowserScript::RunDue() {
    if (download_) {
        if (!download_->IsDone()) return;
        const engine::HttpResponse& got = download_->response();
        if (!got.success) {
            Answer({{"ok", false}, {"error", "cannot read the script " + url_ + ": " + got.error}});
        }
        std::istringstream text(got.body);
        for (std::string line; std::getline(text, line);) lines_.push_back(line);
        // Cleared only once the lines are copied out of the response; from then on later calls
        // skip this block.
        download_.reset();
    }
    // A wait that ends here lets the next commands run before this same frame.
    if (wait_ && !Continue()) return;
    while (!lines_.empty()) {
        std::string line = std::move(lines_.front());
        // Taken off the queue before it starts, so a waiting command is not started again next
        // frame.
        lines_.pop_front();
        if (engine::Trim(line).empty()) continue;
        if (!Start(line)) return;
    }
}

bool BrowserScript::Start(const std::string& line) {
    std::istringstream in(line);
    std::string name;
    double amount = 0;
    in >> name;
    const bool isFrames = name == "frames", isWaitHttp = name == "wait-http";
    if (!isFrames && !isWaitHttp) {
        Answer(driver_.Execute(line));
        return true;
    }
    std::string rest;
    if (!(in >> amount) || (in >> rest) || amount < 0 || amount > (isFrames ? 1e6 : 600)) {
        Answer({{"ok", false},
                {"error", isFrames ? "usage: frames N (0 to 1000000)"
                                   : "usage: wait-http SECONDS (0 to 600)"}});
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    // A framesLeft of -1 makes Continue watch the requests; only that kind of wait reads the
    // deadline.
    wait_ = Wait{.framesLeft = isFrames ? static_cast<int>(amount) : -1,
                 .started = now,
                 .deadline = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(amount))};
    // `frames 2` counts 2 to 1 here and 1 to 0 at the next call, with a page frame after each; the
    // third call answers. `frames 0` answers at once.
    return Continue();
}

bool BrowserScript::Continue() {
    Wait& w = *wait_;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - w.started).count();
    if (w.framesLeft >= 0) {
        if (w.framesLeft > 0) {
            --w.framesLeft;
            ++w.framesRun;
            return false;
        }
        Answer({{"ok", true},
                {"frames", w.framesRun},
                {"seconds", seconds},
                {"fps", seconds > 0 ? w.framesRun / seconds : 0}});
    } else {
        auto& http = driver_.engine().GetSubsystem<engine::HttpClient>();
        http.Poll();
        // Past the deadline it still answers ok, with the requests left over in "inFlight".
        if (http.InFlightCount() > 0 && now < w.deadline) return false;
        // As natively, one frame lets what awaited the requests go on.
        driver_.engine().RunFrame(1.0f / 60.0f);
        Answer({{"ok", true},
                {"inFlight", http.InFlightCount()},
                {"time", driver_.engine().time().time}});
    }
    // Last, since w refers into wait_.
    wait_.reset();
    return true;
}

}  // namespace app
