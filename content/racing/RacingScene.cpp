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

void BuildCamera(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateRoot("RacingMainCamera");
    camera.AddComponent<engine::Camera>().farClipPlane = 1500;
    camera.AddChild("IdealCameraRotationTransform");
    camera.AddComponent<Controller::CameraControllerGalaxy>();
    scene.CreateRoot("RacingCameraTarget").SetTag("CameraTarget");

    engine::GameObject& sun = scene.CreateRoot("RacingSun");
    sun.transform().SetEulerAngles({50, -60, 0});
    sun.AddComponent<engine::Light>();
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
