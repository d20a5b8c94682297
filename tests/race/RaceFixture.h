#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/GameHost.h"
#include "cart/CartController.h"
#include "challenge/Networking.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "race/RaceController.h"
#include "race/TimerController.h"

// The whole game in this process, loaded to the main menu, with a data
// folder of its own; a race is set up on the racing scene as the lobby would.
class RaceFixture : public ::testing::Test {
  protected:
    RaceFixture()
        : folder(std::filesystem::temp_directory_path() /
                 ("gravcart-race-" + std::to_string(::getpid()) + "-" + std::to_string(++runs))),
          host({.dataFolder = folder, .echoLogToStderr = false}) {
        host.Start();
        engine().Advance(1);
    }
    ~RaceFixture() override { std::filesystem::remove_all(folder); }

    engine::Engine& engine() { return host.engine(); }
    Controller::SceneLoader& loader() { return Controller::SceneLoader::Instance(engine()); }
    Controller::GameManager& gm() { return *loader().GAMEMANAGER; }
    Controller::Player& player() { return *gm().player; }
    Controller::RaceController& race() { return *loader().raceController; }
    Controller::TimerController& timer() { return *race().timerController; }
    Controller::CartController& cart() { return *gm().GetCartController(); }
    Controller::Networking& networking() { return Controller::Networking::Instance(engine()); }

    // Activates "Racing" for the track, against `challenge` or alone, and
    // waits until the start button shows.
    void SetUpRace(const std::string& trackId, Controller::PlayerChallengeRef challenge = nullptr,
                   double wager = 0) {
        if (challenge) {
            networking().SetChallenge(std::move(challenge));
        } else {
            networking().ResetNetworking();
        }
        gm().SetCurrentTrackId(trackId);
        gm().SetCurrentPlayerChallengeWager(wager);
        loader().SetSceneActive("Racing");
        engine().Advance(2.05);
        // Thrown, not asserted: the test stops here rather than race nothing.
        if (!Ui("LoadingScreen/Background/StartRaceButton").activeInHierarchy()) {
            std::string log;
            for (const auto& line : engine::Log::Recent(5)) log += "\n  " + line.text;
            throw std::runtime_error("the race was not set up:" + log);
        }
    }
    // Presses the start button and runs the countdown to "GO".
    void StartAndRunCountdown() {
        Click("LoadingScreen/Background/StartRaceButton");
        for (int step = 0; !timer().isTiming; ++step) {
            if (step > 200) throw std::runtime_error("no \"GO\" within 4 s of the start");
            Step();
        }
    }
    // One frame of exactly one physics step.
    void Step() { engine().RunFrame(engine::Time::fixedDeltaTime); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }

    // An object of the race UI, by its path below "RacingCanvas".
    engine::GameObject& Ui(const std::string& path) {
        return engine().RequirePath("RacingCanvas/" + path);
    }
    std::string TextOf(const std::string& path) {
        return Ui(path).GetComponent<engine::Text>()->text;
    }
    bool Click(const std::string& path) { return Ui(path).GetComponent<engine::Button>()->Click(); }

    inline static int runs = 0;
    std::filesystem::path folder;
    app::GameHost host;
};
