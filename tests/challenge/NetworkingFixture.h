#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "challenge/Networking.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/engine/net/NetFixture.h"
#include "tests/support/LogSince.h"
#include "tests/support/TempFolder.h"

// A headless engine with the game's challenge client pointed at a server
// through settings.ini in a fresh data folder. Log lines stay readable.
class NetworkingFixture : public NetFixture {
  protected:
    void SetUp() override { engine::DataFolder::Override(folder); }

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
        return log.HasLine(level, text);
    }
    bool LoggedPart(std::string_view part) const { return log.Has(part); }

    test_support::TempFolder temp{"net"};
    const std::filesystem::path folder = temp.path();
    test_support::LogSince log;
};
