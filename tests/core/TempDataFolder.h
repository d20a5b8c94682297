#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Log.h"

// Points the persistent data folder at a fresh empty folder for one test and
// keeps the log quiet; the lines stay readable through engine::Log::Recent.
class TempDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravcart-core-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::DataFolder::Override(folder);
        engine::Log::SetEchoToStderr(false);
        marker = "test folder " + folder.string();
        engine::Log::Info(marker);
    }
    void TearDown() override {
        engine::Log::SetEchoToStderr(true);
        std::filesystem::remove_all(folder);
    }

    // Log lines written since the test began (the log keeps the newest ones).
    std::vector<engine::LogLine> LogLines() const {
        auto all = engine::Log::Recent(100000);
        auto start = std::find_if(all.rbegin(), all.rend(),
                                  [&](const auto& line) { return line.text == marker; });
        return {start.base(), all.end()};
    }
    bool Logged(engine::LogLevel level, std::string_view part) const {
        for (const auto& line : LogLines()) {
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        }
        return false;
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

    std::filesystem::path folder;
    std::string marker;
};
