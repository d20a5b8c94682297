// gravcart in a window. With --script FILE it first plays a list of driver
// commands (docs/automation.md) in the window, where `frames N` runs N real
// frames and `screenshot PATH` saves the picture: how the screenshots for
// people to look at are made, and how the frame rate of a race is measured.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/driver/Driver.h"
#include "content/audio/ClipSynth.h"
#include "content/pictures/Pictures.h"
#include "engine/window/WindowHost.h"

namespace {

// Answers the exit status for a wrong command line, 2, as against 1 for a failure while running.
int Usage() {
    std::cerr << "usage: gravcart [--data-dir DIR] [--fullscreen] [--no-sound] [--size WxH]\n"
                 "                [--uncapped] [--multisamples N] [--script FILE] [--frames N]\n"
                 "                [--screenshot PATH]\n";
    return 2;
}

// The resident memory of this process, from VmRSS; 0 where /proc has none.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // "VmRSS:  204800 kB" loses its six-character label; stod skips the spaces and stops
        // before "kB", so 204800 / 1024 gives 200.
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
    }
    return 0;
}

// Takes a copy, because nth_element reorders what it searches. For an even count it answers the
// upper of the two middle values: 5, 1, 4, 2 has its middle at index 2, which gives 4.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    // The 0.0 makes accumulate add in double; an integer 0 would cut off the fraction at each
    // step.
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Runs up to n frames (fewer once the window is closed) and answers how
// long they took: the wall time and each frame's update and render times.
nlohmann::json RunFrames(engine::WindowHost& window, int n) {
    std::vector<double> update, render;
    auto start = std::chrono::steady_clock::now();
    // The count is tested first, so no frame beyond n is run. A frame for which RunFrame answers
    // false is not recorded, and "frames" in the answer may then be less than n.
    while (static_cast<int>(update.size()) < n && window.RunFrame()) {
        update.push_back(window.lastFrameTimes().update);
        render.push_back(window.lastFrameTimes().render);
    }
    // The clock is read before the medians and means are worked out, so their cost stays out of
    // the frame rate.
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto frames = static_cast<double>(update.size());
    return {{"frames", update.size()},
            {"seconds", seconds},
            {"fps", seconds > 0 ? frames / seconds : 0},
            {"updateMs", Median(update)},
            {"renderMs", Median(render)},
            {"updateMeanMs", Mean(update)},
            {"renderMeanMs", Mean(render)},
            {"rssMB", ResidentMegabytes()}};
}

// Both handlers hold a reference to the window, which must therefore outlive the driver's use of
// them.
void AddWindowCommands(app::Driver& driver, engine::WindowHost& window) {
    driver.Add("frames", [&window](const app::CommandArgs& a) {
        a.ExpectCount(1, "frames N");
        double n = a.Number(0, "N");
        if (n < 0 || n > 1e6) throw app::CommandError("N must be between 0 and 1000000");
        // The cast drops a fraction: `frames 2.9` runs 2 frames.
        return RunFrames(window, static_cast<int>(n));
    });
    driver.Add("screenshot", [&window](const app::CommandArgs& a) {
        // Uses the raw rest of the line, so the path may hold spaces.
        if (a.rest.empty()) throw app::CommandError("usage: screenshot PATH");
        if (!window.Screenshot(a.rest)) throw app::CommandError("cannot write " + a.rest);
        return nlohmann::json{{"path", a.rest}};
    });
}

}  // namespace

// Reads the options, then builds the host, the window on the host's engine, and only then starts
// the game. A script is played to its end first; after it the window runs for --frames frames or,
// without that option, through Run. The --screenshot picture is taken last, when those frames are
// over.
int main(int argc, char** argv) {
    app::GameHostSettings hostSettings;
    hostSettings.localAdverts = true;
    engine::WindowSettings windowSettings{.title = std::string(app::kGameName),
                                          .clips = content::audio::SynthesizeClip,
                                          .pictures = content::pictures::DrawPicture};
    std::string script, screenshot;
    // Negative stands for "not given", so that `--frames 0` is still a request of its own.
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that lacks its value matches no branch and ends in Usage. --size does its
        // parsing inside its condition: 1280x720 stores 1280 and 720 and needs no body, while a
        // value that yields fewer than two numbers also ends in Usage.
        bool hasValue = i + 1 < argc;
        if (arg == "--data-dir" && hasValue) {
            hostSettings.dataFolder = argv[++i];
        } else if (arg == "--fullscreen") {
            windowSettings.isFullScreen = true;
        } else if (arg == "--no-sound") {
            windowSettings.hasSound = false;
        } else if (arg == "--uncapped") {
            windowSettings.isPaced = false;
        } else if (arg == "--size" && hasValue &&
                   std::sscanf(argv[++i], "%dx%d", &windowSettings.width, &windowSettings.height) ==
                       2) {
        } else if (arg == "--multisamples" && hasValue) {
            windowSettings.multisamples = std::atoi(argv[++i]);
        } else if (arg == "--script" && hasValue) {
            script = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else {
            return Usage();
        }
    }
    try {
        app::GameHost host(hostSettings);
        // Declared after the host so that it is destroyed first, while the engine it refers to
        // still exists.
        engine::WindowHost window(host.engine(), windowSettings);
        host.Start();
        if (!script.empty()) {
            app::Driver driver(host);
            app::AddAllCommands(driver);
            // Driver::Add replaces a command of the same name, so the window's commands win by
            // being added last.
            AddWindowCommands(driver, window);
            std::ifstream in(script);
            // Thrown rather than skipped: the program then ends with status 1 instead of going on
            // to an idle window.
            if (!in) throw std::runtime_error("cannot read " + script);
            driver.Run(in, std::cout);
        }
        if (frames >= 0) {
            window.RunFor(frames);
        } else {
            window.Run();
        }
        if (!screenshot.empty() && !window.Screenshot(screenshot)) {
            throw std::runtime_error("cannot write " + screenshot);
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "gravcart: " << e.what() << '\n';
        return 1;
    }
}
