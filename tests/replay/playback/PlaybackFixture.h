#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/challenger/ChallengerTemplates.h"
#include "engine/physics/Colliders.h"
#include "replay/PlayerChallenge.h"
#include "replay/Replay.h"
#include "replay/playback/ChallengerTire.h"
#include "tests/support/game/RaceFixture.h"

// A recorded drive made up for a test: sample i has the root at z = i ×
// `metresPerSample` in the player's lane, the wheels around it, and the
// conditions given.
struct DriveSamples {
    std::vector<engine::Vector3> rootPositions, rootRotations;
    std::vector<Replay::WheelPositionSample> wheelPositions;
    std::vector<Replay::WheelXRotationSample> wheelXRotations;
    std::vector<float> durability;
    std::vector<int> boost, stream;
    std::vector<bool> jump;

    static DriveSamples Straight(int n, float metresPerSample = 0.5f, float height = 0.2f) {
        DriveSamples d;
        for (int i = 0; i < n; ++i) {
            const float z = static_cast<float>(i) * metresPerSample;
            d.rootPositions.push_back({0, height, z});
            d.rootRotations.push_back({static_cast<float>(i % 7), 0, 0});
            // Wheels of radius 0.4 resting on the ground at y = 0.
            const float wheelY = height + 0.15f;
            d.wheelPositions.push_back({engine::Vector3{-0.8f, wheelY, z + 1.05f},
                                        {0.8f, wheelY, z + 1.05f},
                                        {-0.8f, wheelY, z - 1.05f},
                                        {0.8f, wheelY, z - 1.05f}});
            const float turn = static_cast<float>(i * 10 % 360);
            d.wheelXRotations.push_back({turn, turn, turn, turn});
            d.durability.push_back(6000);
            d.boost.push_back(0);
            d.stream.push_back(0);
            d.jump.push_back(false);
        }
        return d;
    }

    Replay ToReplay(bool getsDestroyed = false, float time = 10) const {
        return Replay(rootPositions, rootRotations, wheelPositions, wheelXRotations, durability,
                      boost, stream, time, jump, getsDestroyed,
                      std::make_shared<Controller::Configuration>(0, 0, 0, 0, "", "", ""));
    }
};

// A race on ICE1 against a challenger, set up in the whole game and waiting
// for its start: the countdown is what starts the recording and the
// playback in a race, here the tests start them. One frame is one physics
// step.
class PlaybackFixture : public RaceFixture {
  protected:
    static constexpr float kStep = engine::Time::fixedDeltaTime;
    static constexpr const char* kChallengerTireTags[4] = {
        "RacingChallengerTireFrontLeft", "RacingChallengerTireFrontRight",
        "RacingChallengerTireBackLeft", "RacingChallengerTireBackRight"};
    static constexpr const char* kPlayerTireTags[4] = {
        "RacingTireFrontLeft", "RacingTireFrontRight", "RacingTireBackLeft", "RacingTireBackRight"};

    PlaybackFixture() {
        SetUpRace("ICE1", {.challenge = Challenge(DriveSamples::Straight(3).ToReplay())});
        playerRoot = gameManager().GetRacingCartRoot();
        challengerRoot = gameManager().GetRacingChallengerCartRoot();
        for (int i = 0; i < 4; ++i) {
            playerTires[i] = &Tagged(kPlayerTireTags[i]);
            challengerTires[i] = &Tagged(kChallengerTireTags[i]);
        }
    }

    static Controller::PlayerChallengeRef Challenge(const Replay& r) {
        return std::make_shared<Controller::PlayerChallenge>("7", "ICE1", "Rival", r);
    }
    // Starts the playback of `r`, as the countdown does with the race's challenge.
    void Play(const Replay& r) { replay().StartReplay(Challenge(r)); }
    engine::Vector3 ChallengerRootPosition() const {
        return challengerRoot->transform().position();
    }
    // The ground contact of the challenger's tire `i`.
    Controller::ChallengerTire& ChallengerTire(int i) const {
        auto* contact = challengerTires[i]->GetComponent<Controller::ChallengerTire>();
        if (!contact)
            throw std::runtime_error(challengerTires[i]->name() + " has no ground contact");
        return *contact;
    }
    // The first piece of the track's ground, with its collider.
    engine::GameObject& TrackGround() const {
        return race().currentTrackObject->RequireChild("Ground0");
    }

    engine::GameObject* playerRoot = nullptr;
    std::array<engine::GameObject*, 4> playerTires{};
    engine::GameObject* challengerRoot = nullptr;
    std::array<engine::GameObject*, 4> challengerTires{};

  private:
    engine::GameObject& Tagged(const char* tag) const {
        engine::GameObject* object = engine.FindWithTag(tag);
        if (!object) throw std::runtime_error(std::string("nothing tagged ") + tag);
        return *object;
    }
};
