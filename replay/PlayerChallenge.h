#pragma once

#include <optional>
#include <string>
#include <utility>

#include "replay/Replay.h"

namespace Controller {

// A replay as a challenge: what the server hands out and the boss files hold.
struct PlayerChallenge {
    std::string challengeId;  // the server's id; "1" for the player's own upload
    std::string trackID;      // the track's TrackID
    std::string playerUsername = "DefaultRacer";  // the driver's name
    std::optional<Replay> replay;

    PlayerChallenge() = default;
    PlayerChallenge(std::string challengeId_, std::string trackId, std::string username,
                    Replay replay_)
        : challengeId(std::move(challengeId_)),
          trackID(std::move(trackId)),
          playerUsername(std::move(username)),
          replay(std::move(replay_)) {}

    // The record serializer's collection hook; a challenge takes no items.
    template <class T>
    void Add(const T&) {}
};

}  // namespace Controller
