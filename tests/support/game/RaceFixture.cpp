#include "tests/support/game/RaceFixture.h"

#include <stdexcept>

#include "content/tracks/GroundProfile.h"
#include "content/tracks/TrackDefinition.h"
#include "core/SceneObjectNames.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"

namespace {
constexpr const char* kStartButton = "LoadingScreen/Background/StartRaceButton";
// The countdown's 3 s and some, in physics steps.
constexpr int kCountdownSteps = 200;

std::string PlanetOf(const std::string& trackId) {
    return trackId.substr(0, trackId.find_first_of("0123456789"));
}

template <class Component>
Component& RequireOn(engine::GameObject& object) {
    auto* component = object.GetComponent<Component>();
    if (!component) throw std::runtime_error(object.name() + " lacks a component it must have");
    return *component;
}

template <class Levels>
void UnlockAll(Controller::Player& player, const Levels& levels) {
    for (const auto& level : levels) player.UnlockItem(level->Name);
}
}  // namespace

void TestRace::SetUpRace(const std::string& id, RaceEntry entry) {
    trackId = id;
    if (entry.partLevel) {
        const int level = *entry.partLevel;
        *player().configuration = Controller::Configuration(
            level, level, level, level, "MainBodyStandard", "SecondaryBodyStandard", "RimStandard");
        UnlockAll(player(), catalogue().BodyLevels);
        UnlockAll(player(), catalogue().EngineLevels);
        UnlockAll(player(), catalogue().TireLevels);
        UnlockAll(player(), catalogue().AfterBurnerLevels);
    }
    player().currentPlanetId = PlanetOf(id);
    if (entry.challenge) {
        networking().SetChallenge(std::move(entry.challenge));
    } else {
        networking().ResetNetworking();
    }
    gameManager().SetCurrentTrackId(id);
    gameManager().SetCurrentPlayerChallengeWager(entry.wager);
    loader().SetSceneActive("Racing");
    RunFor(2.1);
    if (!Ui(kStartButton).activeInHierarchy()) {
        std::string log;
        for (const auto& line : engine::Log::Recent(5)) log += "\n  " + line.text;
        throw std::runtime_error("the race on " + id + " was not set up:" + log);
    }
}

void TestRace::PressStart() {
    if (!Click(kStartButton)) throw std::runtime_error("the start button is not clickable");
}

void TestRace::RunCountdown() {
    for (int step = 0; !timer().isTiming; ++step) {
        if (step > kCountdownSteps) throw std::runtime_error("no \"GO\" within 4 s of the start");
        Step();
    }
}

Controller::RaceController& TestRace::race() const {
    return RequireOn<Controller::RaceController>(
        engine.RequirePath(Controller::SceneObjects::kRacingEventSystem));
}

Controller::TimerController& TestRace::timer() const {
    return RequireOn<Controller::TimerController>(
        engine.RequirePath(Controller::SceneObjects::kRacingEventSystem));
}

Controller::ReplayController& TestRace::replay() const {
    return RequireOn<Controller::ReplayController>(
        engine.RequirePath(Controller::SceneObjects::kRacingEventSystem));
}

Controller::CartController& TestRace::cart() const {
    Controller::CartController* cart = gameManager().GetCartController();
    if (!cart) throw std::runtime_error("no cart under racing_cart_root");
    return *cart;
}

engine::GameObject& TestRace::Ui(const std::string& path) const {
    return engine.RequirePath("RacingCanvas/" + path);
}

std::string TestRace::TextOf(const std::string& path) const {
    return RequireOn<engine::Text>(Ui(path)).text;
}

bool TestRace::Click(const std::string& path) const {
    return RequireOn<engine::Button>(Ui(path)).Click();
}

void TestRace::Press(const std::string& control) const {
    RequireOn<engine::EventTrigger>(Ui("UnpausedUI/Buttons/" + control))
        .Dispatch(engine::PointerEvent::Enter);
}

void TestRace::Release(const std::string& control) const {
    RequireOn<engine::EventTrigger>(Ui("UnpausedUI/Buttons/" + control))
        .Dispatch(engine::PointerEvent::Exit);
}

float TestRace::GroundY(float z) const {
    const content::tracks::TrackDefinition* track = content::tracks::FindBuiltInTrack(trackId);
    if (!track) throw std::runtime_error("no built-in track " + trackId);
    return content::tracks::GroundHeightAt(*track, z).value_or(0);
}

void TestRace::PlaceCartAt(float z, float lift) const {
    body().SetPosition({0, GroundY(z) + lift, z});
    body().SetRotation(engine::Quaternion::Identity());
    body().SetVelocity({0, 0, 0});
    body().SetAngularVelocity({0, 0, 0});
}
