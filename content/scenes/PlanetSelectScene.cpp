// The planet map's scene data: the six planets in a row in space, the
// cameras that mark where a zoom looks, and the canvas with the planet
// buttons, their locks and the planet card.
#include <cmath>
#include <functional>
#include <string_view>

#include "content/scenes/GameScenes.h"
#include "content/scenes/HubPlaces.h"
#include "content/scenes/MapPlanetSurfaces.h"
#include "content/scenes/SceneKit.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "planets/LevelSelectController.h"

namespace content {

namespace {
using engine::Color;

// One row feeds the planet's body, its zoom camera and its button, so the three stay in step. The
// object string becomes a prefix in the names, as in IcePlanetButton and IcePlanetZoomCamera.
struct MapPlanet {
    const char* object;  // under "Planets", and the start of its button's and camera's names
    const char* label;
    float x, y, radius;
    Color color;
    // How far right of the planet its zoom camera stands, so the planet sits
    // beside its card (which is on the right, or for POISON and RING on the left).
    float lookAside;
    MapSurface surface;
};
// Row order is the button order from left to right and follows x, which runs from -20 to 20 in
// steps of 8. BuildCanvas spaces its buttons for six rows, so a change in their number needs its
// divisor changed too.
constexpr MapPlanet kMapPlanets[] = {
    {"Ice", "ICE", -20, 2, 3, {0.8f, 0.9f, 1, 1}, 2.5f, MapSurface::Blotches},
    {"Sand", "SAND", -12, -3, 3.4f, {0.9f, 0.74f, 0.45f, 1}, 2.5f, MapSurface::Blotches},
    {"Moon", "MOON", -4, 3, 2.2f, {0.62f, 0.62f, 0.65f, 1}, 2.5f, MapSurface::Craters},
    {"Poison", "POISON", 4, -2, 3.2f, {0.5f, 0.8f, 0.25f, 1}, -2.5f, MapSurface::Blotches},
    {"Mars", "MARS", 12, 3, 2.8f, {0.78f, 0.35f, 0.2f, 1}, 2.5f, MapSurface::Craters},
    {"Ring", "RING", 20, -1, 3.8f, {0.6f, 0.5f, 0.88f, 1}, -2.5f, MapSurface::Bands},
};
constexpr float kCameraDistance = 30;  // metres in front of the row of planets
// Measured from the plane z = 0 that holds the planets' centres, not from their surfaces. The ring
// reaches 1.95 * 3.8 = 7.41 from its planet's centre, so a camera 12 away stays outside it.
constexpr float kZoomDistance = 12;

std::shared_ptr<engine::Material> Paint(Color color) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    return m;
}

// The ringed planet's ring: a flat band of debris round its middle, tipped
// toward the viewer, both faces drawn.
void AddRing(engine::GameObject& planet, float radius) {
    constexpr int kSegments = 48;
    // For a radius of 3.8 the band runs from 5.13 to 7.41, which leaves a gap of 1.33 between the
    // planet and the inner edge.
    const float inner = 1.35f * radius, outer = 1.95f * radius;
    const Color near{0.82f, 0.74f, 0.92f, 1}, far{0.62f, 0.55f, 0.75f, 1};
    engine::MeshBuilder b;
    for (int i = 0; i < kSegments; ++i) {
        // Step 48 comes round to step 0 again, to within rounding, so the last quad closes the
        // band without a special case.
        auto at = [&](int step, float r) {
            const float a = 6.2832f * static_cast<float>(step) / kSegments;
            return engine::Vector3{r * std::cos(a), 0, r * std::sin(a)};
        };
        const engine::Vector3 p[4] = {at(i, inner), at(i + 1, inner), at(i + 1, outer),
                                      at(i, outer)};
        b.ShadedQuad(p, engine::Vector3::Up(), {near, near, far, far});
        // The underside takes the same corners backwards to reverse its winding, and the colours
        // are reversed with them so that near stays on the inner edge.
        b.ShadedQuad({p[3], p[2], p[1], p[0]}, -engine::Vector3::Up(), {far, far, near, near});
    }
    engine::GameObject& ring = planet.AddChild("Ring");
    ring.transform().SetLocalEulerAngles({-14, 0, 18});
    auto& r = ring.AddComponent<engine::MeshRenderer>();
    r.mesh = b.Finish();
    r.material = Paint({1, 1, 1, 1});
}

void AddCamera(engine::GameObject& cameras, std::string name, engine::Vector3 at, float fov) {
    engine::GameObject& o = cameras.AddChild(std::move(name));
    o.transform().SetPosition(at);
    auto& camera = o.AddComponent<engine::Camera>();
    camera.fieldOfView = fov;
    camera.backgroundColor = {0.01f, 0.01f, 0.04f, 1};
}

void BuildSceneObjects(engine::Scene& scene) {
    engine::GameObject& objects = scene.CreateRoot("PlanetSelectSceneObjects");
    engine::GameObject& planets = objects.AddChild("Planets");
    for (const MapPlanet& p : kMapPlanets) {
        engine::GameObject& body = planets.AddChild(p.object);
        body.transform().SetPosition({p.x, p.y, 0});
        // MapPlanetMesh also gets a hash of the object name, so planets that share a surface kind,
        // such as Ice and Sand, do not share that number. Renaming a planet changes it.
        auto& r = body.AddComponent<engine::MeshRenderer>();
        // Its ground (or its clouds) seen from space, the same on every visit.
        r.mesh = MapPlanetMesh(p.radius, p.surface,
                               static_cast<unsigned>(std::hash<std::string_view>{}(p.object)));
        r.material = Paint(p.color);
        if (std::string_view(p.object) == "Ring") AddRing(body, p.radius);
    }
    objects.AddChild("Sun").AddComponent<engine::Light>();
    // Far walls of deep space, one for each screen shape.
    for (const char* name : {"Background", "16x9Background"}) {
        engine::GameObject& wall = objects.AddChild(name);
        wall.transform().SetPosition({0, 0, 60});
        auto& r = wall.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::Mesh::Box({300, 200, 1});
        r.material = Paint({0.03f, 0.03f, 0.08f, 1});
        AddStarField(wall, 120, name[0] == 'B' ? 3u : 4u, 220, 110);
    }
    engine::GameObject& cameras = objects.AddChild("Cameras");
    AddCamera(cameras, "MainCamera", {0, 0, -kCameraDistance}, 75);
    AddCamera(cameras, "16:9Camera", {0, 0, -kCameraDistance}, 60);
    // Ice's camera stands at (-20 + 2.5, 2, -12) = (-17.5, 2, -12), which leaves the planet left
    // of the view's middle. Poison's stands at x = 4 - 2.5 = 1.5, which leaves its planet on the
    // right.
    for (const MapPlanet& p : kMapPlanets)
        AddCamera(cameras, std::string(p.object) + "PlanetZoomCamera",
                  {p.x + p.lookAside, p.y, -kZoomDistance}, 40);
}

void BuildCard(engine::GameObject& background) {
    engine::GameObject& info = MakeFullGroup(background, "PlanetInfo");
    engine::GameObject& card =
        MakePanel(info, "Background", {.x = 490, .y = 20, .width = 720, .height = 700},
                  {0.13f, 0.15f, 0.25f, 0.98f});
    Shade(card);
    MakeText(card, "PlanetName", "", {.anchorY = 0.9f, .width = 700, .height = 100}, 64);
    engine::GameObject& properties =
        MakeGroup(card, "Properties", {.anchorY = 0.62f, .width = 700, .height = 260});
    MakeText(properties, "GravityText", "", {.anchorY = 0.85f, .width = 700, .height = 60}, 36);
    MakeText(properties, "TerrainText", "", {.anchorY = 0.5f, .width = 700, .height = 60}, 30);
    MakeText(properties, "AverageVPText", "", {.anchorY = 0.15f, .width = 700, .height = 60}, 36);
    engine::GameObject& reputation =
        MakeGroup(card, "Reputation", {.anchorY = 0.3f, .width = 700, .height = 90});
    engine::GameObject& circles =
        MakeReputationCircles(reputation, 6, {.width = 700, .height = 90});
    // The sixth circle is part of the card's picture; the reputation fills five.
    circles.RequireChild("Circle6").SetActive(false);
    MakeButton(card, "TravelButton", "TRAVEL", {.anchorY = 0.1f, .width = 360, .height = 100});
}

void BuildCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "PlanetSelectCanvas");
    engine::GameObject& background = MakeFullGroup(canvas, "Background");
    engine::GameObject& buttons =
        MakeGroup(background, "PlanetButtons", {.anchorY = 0.12f, .width = 1800, .height = 130});
    int n = 0;
    for (const MapPlanet& p : kMapPlanets) {
        // The anchors are the middles of six equal slots: in the 1800 wide group the first button
        // sits at 0.5 / 6 * 1800 = 150 and the next ones 300 further on, so buttons 260 wide leave
        // 40 between them. The planet's colour is darkened to 0.7 for the button.
        engine::Button& button =
            MakeButton(buttons, std::string(p.object) + "PlanetButton", p.label,
                       {.anchorX = (n++ + 0.5f) / 6, .width = 260, .height = 110},
                       {p.color.r * 0.7f, p.color.g * 0.7f, p.color.b * 0.7f, 1});
        // A lock goes on every button, whatever the player has unlocked; SceneFlow calls
        // UpdateLockIcons each time it runs this scene's entry operations.
        SetPicture(
            MakePanel(button.gameObject(), "LockedIcon",
                      {.anchorX = 1, .anchorY = 1, .x = -22, .y = -22, .width = 48, .height = 48},
                      {0.98f, 0.78f, 0.22f, 1}),
            "Ui/Lock");
    }
    BuildCard(background);
    // Has the same anchor and offset as the button below, so it frames that button with 20 at the
    // sides and 15 above and below.
    MakePanel(canvas, "MainMenuButtonBackground",
              {.anchorX = 0, .anchorY = 1, .x = 170, .y = -80, .width = 300, .height = 120},
              {0.02f, 0.02f, 0.05f, 0.6f});
    MakeButton(canvas, "ReturnToMainMenuButton", "HUB",
               {.anchorX = 0, .anchorY = 1, .x = 170, .y = -80, .width = 260, .height = 90},
               {0.25f, 0.25f, 0.3f, 1});
    MakeButton(canvas, "ZoomOutButton", "BACK", {.x = -712, .y = -322, .width = 260, .height = 90},
               {0.25f, 0.25f, 0.3f, 1});
    MakeText(canvas, "Title", "PLANETS", {.anchorY = 0.92f, .width = 1200, .height = 110}, 72);
    engine::GameObject& boxes = canvas.AddChild("NotificationBoxes");
    boxes.AddChild("NotEnoughCoinsBox");
    boxes.AddChild("PlanetLockedNotificationBox");
    ShadeButtons(canvas);
}
}  // namespace

// The controller is added after the objects and the canvas are built. SceneFlow finds it by the
// root name PlanetSelectEventSystem, so the two names must change together.
void BuildPlanetSelectScene(engine::Scene& scene) {
    BuildSceneObjects(scene);
    BuildCanvas(scene);
    scene.CreateRoot("PlanetSelectEventSystem").AddComponent<Controller::LevelSelectController>();
}

}  // namespace content
