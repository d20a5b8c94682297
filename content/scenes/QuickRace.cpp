/*
 * Wires buttons to scene changes, either straight to a named scene or by way of a routine that
 * sets up a race first. That routine picks a random track of the current planet, sets the wager to
 * zero, asks the server for a challenger and then switches to Racing.
 */
#include "content/scenes/QuickRace.h"

#include <random>

#include "challenge/Networking.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"

namespace content {

void QuickRace::Awake() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) throw std::runtime_error("QuickRace needs a button on " + gameObject().name());
    button->onClick.AddListener([this] {
        // A second press while the routine still waits is ignored, so one race is set up at a
        // time.
        if (!launch_.IsRunning()) launch_ = StartRoutine(FindChallengerThenRace());
    });
}

void SceneButton::Awake() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) throw std::runtime_error("SceneButton needs a button on " + gameObject().name());
    button->onClick.AddListener([this] {
        Controller::SceneLoader::Instance(engine()).SetSceneActive(sceneName_);
    });
}

engine::Routine QuickRace::FindChallengerThenRace() {
    auto& loader = Controller::SceneLoader::Instance(engine());
    Controller::GameManager& gm = *loader.GAMEMANAGER;
    auto planet = gm.GetCurrentPlanet();
    std::vector<std::string> trackIds;
    for (const auto& track : gm.tracks) {
        if (planet && track->TrackID.starts_with(planet->planetId)) trackIds.push_back(track->TrackID);
    }
    // Also reached when there is no current planet. Without this return, size() - 1 would wrap
    // round to a huge upper bound.
    if (trackIds.empty()) co_return;
    std::uniform_int_distribution<size_t> pick(0, trackIds.size() - 1);
    gm.SetCurrentTrackId(trackIds[pick(Controller::GameManager::Random())]);
    gm.SetCurrentPlayerChallengeWager(0);

    auto& net = Controller::Networking::Instance(engine());
    net.CallLoadChallenge(gm.currentTrackId,
                          std::to_string(Controller::GameManager::GetVehiclePowerGroup(
                              gm.GetPlayerVehiclePower())));
    double deadline = engine().time().time + challengeWaitSeconds;
    // The deadline is in game time: asked at 100 s with a wait of 5, it gives up once the time
    // passes 105 and races without a challenger.
    engine::WaitUntil loadedOrLate{
        [&net, deadline, this] { return net.isLoaded || engine().time().time > deadline; }};
    co_await loadedOrLate;
    if (!net.CurrentChallenge) engine::Log::Info("Racing without a challenger");
    loader.SetSceneActive("Racing");
}

}  // namespace content
