#include "content/racing/RacingScene.h"

#include "cart/CameraControllerGalaxy.h"
#include "content/challenger/ChallengerTemplates.h"
#include "content/racing/RacingUi.h"
#include "content/scenes/SceneKit.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "race/RaceController.h"
#include "race/RaceHud.h"
#include "race/TimerController.h"
#include "replay/playback/ReplayController.h"

namespace content {

namespace {
// Midground scenery within this distance of the followed cart is drawn.
constexpr float kTerrainTriggerRadius = 120;
// Vertical, degrees: from 34 m away a cart at rest spans about 10 % of a
// 16:9 screen's width (8 % of a 21:9 one, 14 % of a 4:3 one), about 9 % at
// cruising speed and still 6 % once the camera has pulled out at boost
// speed; the cart stands left of the middle, so the way ahead shows.
constexpr float kRaceFieldOfView = 30;
// The camera aims a little down at the cart, which leaves a thin strip of
// sky; the lens frames the view higher, so the sky shows about half as much
// again, while the cart, even down in a dip, stays clear of the controls.
constexpr float kRaceLensShift = 0.08f;

void BuildCamera(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateRoot("RacingMainCamera");
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.farClipPlane = 1500;
    lens.fieldOfView = kRaceFieldOfView;
    lens.lensShiftY = kRaceLensShift;
    camera.AddChild("IdealCameraRotationTransform");
    camera.AddComponent<Controller::CameraControllerGalaxy>();
    scene.CreateRoot("RacingCameraTarget").SetTag("CameraTarget");
    // The sun and the sky come with each planet's track.
}

void BuildSceneObjects(engine::Scene& scene) {
    engine::GameObject& objects = scene.CreateRoot("RacingSceneObjects");
    engine::GameObject& tracks = objects.AddChild("Tracks");
    // The first child stands for the track until the first race replaces it.
    tracks.AddChild("PlaceholderTrack");
    tracks.AddChild("ChallengerBoosts");

    // Moved along with the followed cart; midground scenery it touches shows.
    // A trigger without a body: it meets only moving objects (the scenery's
    // kinematic triggers, the carts), never the track's ground mesh, whose
    // triangles would cost every physics step.
    engine::GameObject& trigger = objects.AddChild("TerrainTrigger");
    trigger.SetTag("TerrainTrigger");
    trigger.AddComponent<engine::SphereCollider>(kTerrainTriggerRadius).SetTrigger(true);
}
}  // namespace

void BuildRacingScene(engine::Scene& scene) {
    // The camera and the UI exist before the controllers wake and look them up.
    BuildCamera(scene);
    BuildSceneObjects(scene);
    BuildRacingCanvas(scene);
    scene.CreateRoot("racing_cart_root").AddChild("cart_root");
    scene.CreateRoot("racing_challenger_cart_root").AddChild("challenger_cart_root");

    engine::GameObject& events = scene.CreateRoot(Controller::SceneObjects::kRacingEventSystem);
    auto& race = events.AddComponent<Controller::RaceController>();
    race.challengerBoostSmallTemplate = challenger::kFuelSmallTemplate;
    race.challengerBoostLargeTemplate = challenger::kFuelLargeTemplate;
    events.AddComponent<Controller::TimerController>();
    events.AddComponent<Controller::ReplayController>();
    events.AddComponent<Controller::RaceHud>();
}

}  // namespace content
