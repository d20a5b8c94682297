#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "challenge/Networking.h"
#include "engine/DataFolder.h"
#include "engine/Settings.h"
#include "engine/Log.h"
#include "tests/engine/net/NetFixture.h"

// A headless engine with the game's challenge client pointed at a server
// through settings.ini in a fresh data folder. Log lines stay readable.
class NetworkingFixture : public NetFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravcart-net-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::DataFolder::Override(folder);
        marker = "test folder " + folder.string();
        engine::Log::Info(marker);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The one Networking, initialised against `baseAddress`.
    Controller::Networking& StartNetworking(const std::string& baseAddress) {
        std::ofstream(folder / "settings.ini") << "challenge_server_url = " << baseAddress << "\n";
        engine.SetSettings(engine::Settings::Load(folder / "settings.ini"));
        auto& networking = Controller::Networking::Instance(engine);
        networking.Initialize();
        return networking;
    }

    // Runs frames until every request has completed, then one more frame
    // for the sequences that were waiting on them.
    void Settle() {
        EXPECT_TRUE(RunUntil([&] { return http.InFlightCount() == 0; }));
        Frames(1);
    }

    bool Logged(engine::LogLevel level, std::string_view text) const {
        bool seen = false;
        for (const auto& line : engine::Log::Recent(100000)) {
            if (line.text == marker) seen = true;
            if (seen && line.level == level && line.text == text) return true;
        }
        return false;
    }
    bool LoggedPart(std::string_view part) const {
        bool seen = false;
        for (const auto& line : engine::Log::Recent(100000)) {
            if (line.text == marker) seen = true;
            if (seen && line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path folder;
    std::string marker;
};
