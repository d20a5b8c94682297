#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cart/CartController.h"
#include "engine/physics/Rigidbody.h"
#include "race/RaceController.h"
#include "race/TimerController.h"
#include "replay/playback/ReplayController.h"
#include "tests/support/game/GameFixture.h"

// How the lobby sends the player into a race.
struct RaceEntry {
    // All four part levels of the player's cart, every level unlocked;
    // none keeps the profile's configuration as it is.
    std::optional<int> partLevel{};
    // The challenge raced against; none races alone.
    Controller::PlayerChallengeRef challenge{};
    double wager = 0;  // coins
};

// A race on the racing scene of the whole game, entered as the lobby enters
// it, on the player's planet of the track, one physics step per frame where
// the test steps. Tests take it as RaceFixture.
class TestRace : public TestGame {
  public:
    // Activates "Racing" for the track and waits until the start button
    // shows; throws, with the last log lines, when it does not.
    void SetUpRace(const std::string& trackId, RaceEntry entry = {});
    // Presses the start button: the countdown runs.
    void PressStart();
    // Steps until "GO"; throws when it does not come within 4 s.
    void RunCountdown();
    void StartAndRunCountdown() {
        PressStart();
        RunCountdown();
    }

    Controller::RaceController& race() const;
    Controller::TimerController& timer() const;
    Controller::ReplayController& replay() const;
    // The player's cart of the current race.
    Controller::CartController& cart() const;
    engine::Rigidbody& body() const { return *cart().rigidBody(); }

    // An object of the race UI, by its path below "RacingCanvas".
    engine::GameObject& Ui(const std::string& path) const;
    std::string TextOf(const std::string& path) const;
    // Clicks a button of the race UI; false when it is not clickable.
    bool Click(const std::string& path) const;
    // Presses or releases an on-screen control (e.g. "GoButton") the way a
    // finger does.
    void Press(const std::string& control) const;
    void Release(const std::string& control) const;

    // Drops the cart at `z` on the ground of the track, `lift` m above it,
    // standing still.
    void PlaceCartAt(float z, float lift = 0.05f) const;
    // Height of the track's ground at `z`, m.
    float GroundY(float z) const;

    std::string trackId;
};

class RaceFixture : public ::testing::Test, public TestRace {};
