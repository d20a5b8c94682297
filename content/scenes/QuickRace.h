#pragma once

#include "engine/Component.h"
#include <string>

#include "engine/Routine.h"

namespace content {

// The main menu's way into a race until the lobby has its screens: a track
// of the current planet, a challenger of the player's vehicle power group
// from the server when one answers in time, no wager.
class QuickRace : public engine::Component {
public:
    float challengeWaitSeconds = 5;  // patience for the server, s of game time

    void Awake() override;

private:
    engine::Routine FindChallengerThenRace();
    engine::RoutineHandle launch_;
};

// A button that switches to a scene: the way back from screens that have no
// controls of their own yet.
class SceneButton : public engine::Component {
public:
    explicit SceneButton(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    void Awake() override;

private:
    std::string sceneName_;
};

}  // namespace content
