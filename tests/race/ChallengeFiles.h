#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/tracks/GroundProfile.h"
#include "core/StorageXml.h"
#include "replay/PlayerChallenge.h"

// A made-up challenger for the race tests, written in the layout of the
// boss challenge files: it stands through the 3 s countdown, then rolls
// along the ground of its track at a steady speed, one sample a physics step.
struct ChallengeSettings {
    float speed = 10;    // m/s after the countdown
    float seconds = 60;  // length of the recording, countdown included
    std::string trackId = "ICE1";
    bool getsDestroyed = false;
};

inline Controller::PlayerChallenge MakeChallenge(const ChallengeSettings& s) {
    const content::tracks::TrackDefinition& track = *content::tracks::FindBuiltInTrack(s.trackId);
    std::vector<engine::Vector3> roots, rotations;
    std::vector<Replay::WheelPositionSample> wheels;
    std::vector<Replay::WheelXRotationSample> wheelRotations;
    std::vector<float> durability;
    std::vector<int> boost, stream;
    std::vector<bool> jumps;
    const float step = 0.02f;
    for (int i = 0; i * step < s.seconds; ++i) {
        float z = std::max(0.0f, i * step - 3.0f) * s.speed;
        engine::Vector3 root{0, content::tracks::GroundHeightAt(track, z).value_or(0), z};
        roots.push_back(root);
        rotations.push_back({0, 0, 0});
        wheels.push_back({root + engine::Vector3{-0.8f, 0.4f, 1.05f},
                          root + engine::Vector3{0.8f, 0.4f, 1.05f},
                          root + engine::Vector3{-0.8f, 0.4f, -1.05f},
                          root + engine::Vector3{0.8f, 0.4f, -1.05f}});
        wheelRotations.push_back({0, 0, 0, 0});
        durability.push_back(6000);
        boost.push_back(0);
        stream.push_back(0);
        jumps.push_back(false);
    }
    auto configuration = std::make_shared<Controller::Configuration>(
        0, 0, 0, 0, "MainBodyStandard", "SecondaryBodyStandard", "RimStandard");
    Replay replay(roots, rotations, wheels, wheelRotations, durability, boost, stream,
                  s.seconds - 3, jumps, s.getsDestroyed, configuration);
    return Controller::PlayerChallenge("42", s.trackId, "SteadyEddie", replay);
}

// The challenge as a file for `start-race TRACK FILE`; removed with the object.
struct ChallengeFile {
    ChallengeFile(std::filesystem::path where, const ChallengeSettings& settings)
        : path(std::move(where)) {
        std::ofstream(path) << Controller::Xml::WritePlayerChallenge(MakeChallenge(settings));
    }
    ~ChallengeFile() { std::filesystem::remove(path); }
    ChallengeFile(const ChallengeFile&) = delete;
    ChallengeFile& operator=(const ChallengeFile&) = delete;

    std::filesystem::path path;
};
