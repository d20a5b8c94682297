#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// A real gravcart-driver process talked to over its stdin and stdout, with
// a data folder of its own that is removed afterwards.
class DriverProcess {
  public:
    // With no folder given it makes a fresh one. A server address is written
    // into the folder's settings.ini before the game starts.
    explicit DriverProcess(std::filesystem::path dataDir = {}, const std::string& serverUrl = {});
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one command line and returns its answer; fails the test on a
    // missing or unparsable answer.
    nlohmann::json Send(const std::string& line);
    // Like Send, but asserts "ok" is true.
    nlohmann::json Ok(const std::string& line);
    // Closes stdin and waits; the exit status.
    int Finish();

    const std::filesystem::path& dataDir() const { return dataDir_; }

  private:
    std::filesystem::path dataDir_;
    std::optional<test_support::TempFolder> ownDataDir_;
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};
