/*
 * Runs the game without a window, driven by commands on stdin. All commands are registered and the
 * start-up scene loaded before the first line is read, and Run's result becomes the exit status.
 */
#include <cstring>
#include <iostream>
#include <string>

#include "app/GameHost.h"
#include "app/driver/Driver.h"

namespace {
int Usage() {
    std::cerr << "usage: gravcart-driver [--data-dir DIR] [--log-stderr]\n"
                 "Runs the game headless; reads one command per line on stdin and answers\n"
                 "one JSON object per line on stdout (see docs/automation.md).\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    app::GameHostSettings settings;
    // The setting is on by default; here log lines reach stderr only with --log-stderr.
    settings.echoLogToStderr = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) {
            settings.dataFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--log-stderr") == 0) {
            settings.echoLogToStderr = true;
        } else {
            // Also reached by --data-dir without a value.
            return Usage();
        }
    }
    try {
        app::GameHost host(settings);
        app::Driver driver(host);
        app::AddAllCommands(driver);
        host.Start();
        return driver.Run(std::cin, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "gravcart-driver: " << e.what() << '\n';
        return 1;
    }
}
