#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "tests/support/LogSince.h"
#include "tests/support/TempFolder.h"

// Points the persistent data folder at a fresh empty folder for one test and
// keeps the log quiet; the lines stay readable through engine::Log::Recent.
class TempDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DataFolder::Override(folder);
        engine::Log::SetEchoToStderr(false);
    }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    bool Logged(engine::LogLevel level, std::string_view part) const {
        return log.Has(level, part);
    }
    // File names in the data folder, sorted.
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::TempFolder temp{"core"};
    const std::filesystem::path folder = temp.path();
    test_support::LogSince log;
};
