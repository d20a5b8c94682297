/*
 * Boots the game on a temporary data folder and drives a race in it frame by frame. The
 * constructor registers the scenes and templates and loads Boot, whose builder fills in the
 * GameManager pointer the other methods rely on. SetUpRace then picks the track, fits the cart and
 * starts the race's own initialization; PressStart and RunCountdown follow in that order. The
 * accessors look the race objects up anew at each call, so they need the Racing scene loaded.
 */
#include "RaceHarness.h"

#include <cstdlib>

#include "content/CatalogueData.h"
#include "content/cart/CartTemplates.h"
#include "content/racing/RacingScene.h"
#include "content/scenes/GameScenes.h"
#include "content/tracks/GroundProfile.h"
#include "content/tracks/TrackDefinition.h"
#include "content/tracks/TrackTemplates.h"
#include "core/GameManager.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "race/RaceController.h"
#include "race/TimerController.h"

namespace {
constexpr float kFrame = 1.0f / 60;

// Keeps what stands before the first digit: "ICE2" gives "ICE". An id without digits comes back
// whole, because npos as the length takes the rest of the string.
std::string PlanetOf(const std::string& trackId) {
    size_t digits = trackId.find_first_of("0123456789");
    return trackId.substr(0, digits);
}
}  // namespace

const Controller::Catalogue& RaceHarness::TheCatalogue() {
    // Loaded on the first call and shared by later harnesses. It outlives them all, so the Boot
    // builder may capture it by reference.
    static const Controller::Catalogue catalogue = content::LoadCatalogue();
    return catalogue;
}

RaceHarness::RaceHarness() {
    engine::Log::SetEchoToStderr(false);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gravcart-cart-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern` itself, so afterwards the string holds the name of
    // the new folder.
    if (mkdtemp(pattern.data())) dataFolder_ = pattern;
    // Set before any scene loads, so the objects Boot creates start out with the redirected
    // folder.
    engine::DataFolder::Override(dataFolder_);

    const Controller::Catalogue& catalogue = TheCatalogue();
    engine.RegisterScene("Boot", [this, &catalogue](engine::Scene& scene) {
        gameManager_ =
            &scene.CreateRoot("GAMEMANAGER").AddComponent<Controller::GameManager>(catalogue);
        content::BuildSoundSources(scene);
    });
    engine.RegisterScene("Racing", content::BuildRacingScene);
    content::cart::RegisterCartTemplate(engine);
    content::cart::RegisterPartTemplates(
        engine, catalogue, content::cart::MakeCartLook({0.9f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}),
        content::cart::MakeCartLook({0.2f, 0.3f, 0.9f, 1}, {1, 1, 1, 1}));
    content::tracks::RegisterTrackTemplates(engine, catalogue);
    engine.LoadSceneNow("Boot");
}

RaceHarness::~RaceHarness() {
    // The overload with an error code doesn't throw when the removal fails, which matters inside a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
}

void RaceHarness::SetUpRace(const std::string& id, int level) {
    trackId = id;
    Controller::Player& player = *gameManager_->player;
    player.currentPlanetId = PlanetOf(id);
    *player.configuration = Controller::Configuration(
        level, level, level, level, "MainBodyStandard", "SecondaryBodyStandard", "RimStandard");
    for (const auto& l : TheCatalogue().BodyLevels) player.UnlockItem(l->Name);
    for (const auto& l : TheCatalogue().EngineLevels) player.UnlockItem(l->Name);
    for (const auto& l : TheCatalogue().TireLevels) player.UnlockItem(l->Name);
    for (const auto& l : TheCatalogue().AfterBurnerLevels) player.UnlockItem(l->Name);
    // The track, planet, parts and unlocks must all be in place before InitializeRace starts
    // below.
    gameManager_->currentTrackId = id;
    // A second SetUpRace on the same harness keeps the loaded scene and only runs the
    // initialization again.
    if (!engine.GetScene("Racing")) engine.LoadSceneNow("Racing");
    race().StartRoutine(race().InitializeRace());
    RunFor(2.1);
}

void RaceHarness::PressStart() { race().StartRace(); }

void RaceHarness::RunCountdown() {
    while (!timer().isTiming) Steps(1);
}

void RaceHarness::RunFor(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 2.1 s becomes 126 frames.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
}

void RaceHarness::Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(engine::Time::fixedDeltaTime);
}

float RaceHarness::GroundY(float z) const {
    // Reads the built-in definition of the track SetUpRace stored, so call that first. Where the
    // track has no ground the height counts as 0.
    return content::tracks::GroundHeightAt(*content::tracks::FindBuiltInTrack(trackId), z)
        .value_or(0);
}

void RaceHarness::PlaceCartAt(float z, float lift) {
    body().SetPosition({0, GroundY(z) + lift, z});
    body().SetRotation(engine::Quaternion::Identity());
    // Clears both velocities too, or the cart would carry its earlier motion into the new place.
    body().SetVelocity({0, 0, 0});
    body().SetAngularVelocity({0, 0, 0});
}

Controller::CartController& RaceHarness::cart() const {
    Controller::CartController* c = gameManager_->GetCartController();
    if (!c) throw std::runtime_error("no cart under racing_cart_root");
    return *c;
}

Controller::RaceController& RaceHarness::race() const {
    return *engine.RequirePath("RacingEventSystem").GetComponent<Controller::RaceController>();
}

Controller::TimerController& RaceHarness::timer() const {
    return *engine.RequirePath("RacingEventSystem").GetComponent<Controller::TimerController>();
}

// Only dispatches the event and runs no frame, so let Steps or RunFor follow to see what it does
// to the cart.
void RaceHarness::Press(const char* button) {
    engine.RequirePath(std::string("RacingCanvas/UnpausedUI/Buttons/") + button)
        .GetComponent<engine::EventTrigger>()
        ->Dispatch(engine::PointerEvent::Enter);
}

void RaceHarness::Release(const char* button) {
    engine.RequirePath(std::string("RacingCanvas/UnpausedUI/Buttons/") + button)
        .GetComponent<engine::EventTrigger>()
        ->Dispatch(engine::PointerEvent::Exit);
}
