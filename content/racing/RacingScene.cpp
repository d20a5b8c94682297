#include "content/racing/RacingScene.h"

#include "content/scenes/SceneKit.h"
#include "race/RaceController.h"
#include "replay/playback/ReplayController.h"

namespace content {

void BuildRacingScene(engine::Scene& scene) {
    engine::GameObject& events = scene.CreateRoot("RacingEventSystem");
    events.AddComponent<Controller::RaceController>();
    events.AddComponent<Controller::ReplayController>();
    scene.CreateRoot("racing_cart_root").AddChild("cart_root");
    scene.CreateRoot("racing_challenger_cart_root").AddChild("challenger_cart_root");
    scene.CreateRoot("RacingMainCamera");
    MakeCanvas(scene, "RacingCanvas");
}

}  // namespace content
