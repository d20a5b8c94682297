// The garage's 3D side: the camera, the six planet backdrops and the display
// cart the player dresses. The canvas is built in GarageUi.cpp.
#include "content/scenes/GameScenes.h"
#include "content/scenes/GarageUi.h"
#include "content/scenes/PlanetBackdrops.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "garage/ItemController.h"

namespace content {

namespace {
void BuildSceneObjects(engine::Scene& scene) {
    engine::GameObject& objects = scene.CreateRoot("GarageSceneObjects");
    engine::GameObject& camera = objects.AddChild("MainCamera");
    // Front right of the cart, a little above it, turned so that the cart
    // stands right of the levelers; on screens up to 16:9 the garage turns
    // it 2 degrees further.
    camera.transform().SetPosition({5.0f, 2.1f, 3.6f});
    camera.transform().SetEulerAngles({11, 224, 0});
    camera.AddComponent<engine::Camera>().fieldOfView = 40;
    engine::GameObject& sun = objects.AddChild("Sun");
    sun.transform().SetEulerAngles({45, 200, 0});
    sun.AddComponent<engine::Light>();
    BuildPlanetBackdrops(objects, {0, 0, 0}, 224);
}
}  // namespace

void BuildGarageScene(engine::Scene& scene) {
    BuildSceneObjects(scene);
    BuildDisplayCart(scene, "garage_cart_root");
    BuildGarageCanvas(scene);
    scene.CreateRoot("GarageEventSystem").AddComponent<Controller::ItemController>();
}

}  // namespace content
