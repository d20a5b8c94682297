// The main menu: a field of drifting asteroids before a starry wall that
// glows purple behind the title, the start and play buttons, and the
// settings panel with its two boxes.
#include <cmath>
#include <random>

#include "content/scenes/GameScenes.h"
#include "content/scenes/HubPlaces.h"
#include "content/scenes/SceneKit.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "menus/FreeRibbonButton.h"
#include "menus/MenuController.h"

namespace content {

namespace {
using engine::Color;
using engine::Vector3;

constexpr Color kCancelColor{0.45f, 0.2f, 0.2f, 1};
constexpr int kStarCount = 260;  // per wall

engine::MeshRenderer& AddMesh(engine::GameObject& o, std::shared_ptr<const engine::Mesh> mesh,
                              Color color) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::make_shared<engine::Material>();
    r.material->color = color;
    return r;
}

// A purple glow on the wall behind the title: an ellipse of rings, unlit,
// clear at its rim and strongest at its middle, its corner colours fading
// with the square of the distance out.
std::shared_ptr<const engine::Mesh> TitleGlow() {
    constexpr float kRadiusX = 120, kRadiusY = 60;  // m, on the wall's face
    constexpr int kRings = 10, kSides = 48;
    const auto at = [](int ring, int side) {
        const float t = static_cast<float>(ring) / kRings;
        const float angle = 6.2831853f * static_cast<float>(side) / kSides;
        return Vector3{kRadiusX * t * std::cos(angle), kRadiusY * t * std::sin(angle), 0};
    };
    const auto colour = [](int ring) {
        constexpr Color kPurple{0.6f, 0.22f, 0.9f, 0.6f};
        const float fade = 1 - static_cast<float>(ring) / kRings;
        return Color{kPurple.r, kPurple.g, kPurple.b, kPurple.a * fade * fade};
    };
    constexpr Vector3 kFacing{0, 0, -1};  // towards the camera
    engine::MeshBuilder b;
    for (int side = 0; side < kSides; ++side) {
        b.Triangle({at(0, 0), at(1, side), at(1, side + 1)}, {kFacing, kFacing, kFacing},
                   {colour(0), colour(1), colour(1)});
        for (int ring = 1; ring < kRings; ++ring)
            b.ShadedQuad(
                {at(ring, side), at(ring + 1, side), at(ring + 1, side + 1), at(ring, side + 1)},
                kFacing, {colour(ring), colour(ring + 1), colour(ring + 1), colour(ring)});
    }
    return b.Finish();
}

// A dark wall 100 m ahead of the camera, wide and tall enough for its 60
// degree view, with faint stars scattered over its face.
void BuildStarryWall(engine::GameObject& objects, std::string name, Color color) {
    constexpr Vector3 kWallSize{440, 140, 1};  // m
    engine::GameObject& wall = objects.AddChild(std::move(name));
    wall.transform().SetLocalPosition({0, 0, 60});
    AddMesh(wall, engine::Mesh::Box(kWallSize), color);
    // Behind the title, just in front of the wall and behind its stars.
    engine::GameObject& glow = wall.AddChild("TitleGlow");
    glow.transform().SetLocalPosition({0, 28, -0.55f});
    engine::MeshRenderer& light = AddMesh(glow, TitleGlow(), {1, 1, 1, 0.99f});
    light.material->emission = 1;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-kWallSize.x / 2, kWallSize.x / 2),
        up(-kWallSize.y / 2, kWallSize.y / 2), shade(0.45f, 1);
    const std::shared_ptr<const engine::Mesh> stars[] = {engine::Mesh::Box({0.25f, 0.25f, 0.1f}),
                                                         engine::Mesh::Box({0.45f, 0.45f, 0.1f})};
    for (int i = 0; i < kStarCount; ++i) {
        engine::GameObject& star = wall.AddChild("Star" + std::to_string(i));
        star.transform().SetLocalPosition({across(random), up(random), -0.6f});
        const float light = shade(random);
        AddMesh(star, stars[i % 2], {light * 0.9f, light * 0.92f, light, 1});
    }
}

void BuildSceneObjects(engine::Scene& scene) {
    engine::GameObject& objects = scene.CreateRoot("MainMenuSceneObjects");
    engine::GameObject& camera = objects.AddChild("MainCamera");
    camera.transform().SetPosition({0, 0, -40});
    camera.AddComponent<engine::Camera>().backgroundColor = {0.02f, 0.02f, 0.06f, 1};
    objects.AddChild("Sun").transform().SetEulerAngles({30, 20, 0});
    objects.RequireChild("Sun").AddComponent<engine::Light>();
    // Two walls for two screen shapes; the menu shows one. Either fills the
    // view of every screen, from a phone held upright to 32:9.
    BuildStarryWall(objects, "Background", {0.05f, 0.05f, 0.12f, 1});
    BuildStarryWall(objects, "16x9Background", {0.06f, 0.04f, 0.14f, 1});
    engine::GameObject& asteroids = objects.AddChild("Asteroids");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-45, 45), up(-25, 25), deep(0, 40), size(0.6f, 3);
    for (int i = 0; i < Controller::MenuController::kAsteroidCount; ++i) {
        engine::GameObject& rock = asteroids.AddChild("Asteroid" + std::to_string(i));
        rock.transform().SetLocalPosition({across(random), up(random), deep(random)});
        rock.transform().SetLocalEulerAngles({across(random) * 4, across(random) * 4, 0});
        const float s = 0.65f * size(random);
        rock.transform().SetLocalScale({s, s * 0.8f, s * 0.9f});
        DressAsAsteroid(rock, static_cast<size_t>(i));
    }
    objects.AddChild("EventSystem").AddComponent<Controller::MenuController>();
}

void BuildSettings(engine::GameObject& canvas) {
    engine::GameObject& settings =
        MakeDialog(canvas, "SettingsUI", "Background", {.width = 1100, .height = 760}, kAccent);
    MakeText(settings, "Title", "SETTINGS", {.anchorY = 1, .y = -70, .width = 800, .height = 90},
             64);
    engine::GameObject& name =
        MakeGroup(settings, "NameChanger", {.anchorY = 0.68f, .width = 1000, .height = 200});
    MakeText(name, "Label", "NAME", {.anchorX = 0, .x = 90, .y = 40, .width = 180}, 40);
    MakeTextInput(name, "InputField", {.x = -60, .y = 40, .width = 520, .height = 80})
        .characterLimit = 16;
    LabelOf(MakeButton(name, "ConfirmNameChangeButton", "OK",
                       {.anchorX = 1, .x = -220, .y = 40, .width = 110, .height = 80}))
        .fontSize = 34;
    LabelOf(MakeButton(name, "ClearNameChangeButton", "UNDO",
                       {.anchorX = 1, .x = -75, .y = 40, .width = 150, .height = 80}, kCancelColor))
        .fontSize = 34;
    MakeText(name, "RefusedText", "", {.y = -50, .width = 800, .height = 50}, 32).color = {
        1, 0.45f, 0.35f, 1};
    engine::GameObject& music =
        MakeGroup(settings, "Music", {.anchorY = 0.45f, .width = 1000, .height = 100});
    MakeText(music, "Label", "MUSIC", {.anchorX = 0, .x = 90, .width = 180}, 40);
    MakeButton(music, "MuteButton", "ON", {.width = 300, .height = 90});
    MakeButton(music, "UnmuteButton", "OFF", {.width = 300, .height = 90}, kCancelColor);
    MakeButton(settings, "ResetGameButton", "RESET GAME",
               {.anchorY = 0.28f, .width = 420, .height = 90}, {0.6f, 0.15f, 0.15f, 1});
    MakeButton(settings, "CloseSettingsButton", "CLOSE",
               {.anchorY = 0, .y = 75, .width = 300, .height = 90}, {0.25f, 0.25f, 0.3f, 1});
}

// A question with a yes and a no below it.
void BuildQuestionBox(engine::GameObject& canvas, std::string name, const char* yes, const char* no,
                      Color accent) {
    engine::GameObject& box =
        MakeDialog(canvas, std::move(name), "Background", {.width = 1000, .height = 420}, accent);
    // Room for "ARE YOU SURE YOU WANT YOUR NAME TO BE" on one line.
    MakeText(box, "Text", "", {.anchorY = 0.64f, .width = 940, .height = 200}, 36);
    MakeButton(box, yes, "YES",
               {.anchorX = 0.3f, .anchorY = 0, .y = 80, .width = 260, .height = 90});
    MakeButton(box, no, "NO", {.anchorX = 0.7f, .anchorY = 0, .y = 80, .width = 260, .height = 90},
               kCancelColor);
}

void BuildCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "MainMenuCanvas");
    MakeText(canvas, "Title", "GRAVCART", {.anchorY = 0.75f, .width = 1200, .height = 200}, 140);
    MakeText(canvas, "Tagline", "race the recorded drives of players across six planets",
             {.anchorY = 0.62f, .width = 1400, .height = 60}, 36);
    engine::GameObject& background =
        MakeGroup(canvas, "Background", {.width = 1920, .height = 1080});
    engine::GameObject& buttons =
        MakeGroup(background, "Buttons", {.anchorY = 0.3f, .width = 1400, .height = 140});
    MakeButton(buttons, "StartGameButton", "START", {.anchorX = 0.2f, .width = 380, .height = 120},
               {0.2f, 0.65f, 0.35f, 1});
    MakeButton(buttons, "PlayGameButton", "PLAY", {.anchorX = 0.5f, .width = 380, .height = 120});
    // Keeps the row's spacing when the start button is hidden.
    MakeButton(buttons, "BufferButton", "", {.anchorX = 0.2f, .width = 380, .height = 120},
               {0, 0, 0, 0});
    MakeButton(buttons, "SettingsButton", "SETTINGS",
               {.anchorX = 0.8f, .width = 380, .height = 120}, {0.25f, 0.25f, 0.3f, 1});
    // Answers once the advertising service has an advert ready.
    engine::Button& ribbon =
        MakeButton(canvas, "FreeRibbonButton", "FREE RIBBON",
                   {.anchorX = 0, .anchorY = 0, .x = 230, .y = 90, .width = 380, .height = 100},
                   {0.85f, 0.6f, 0.15f, 1});
    ribbon.interactable = false;
    ribbon.gameObject().AddComponent<Controller::FreeRibbonButton>();
    BuildSettings(canvas);
    BuildQuestionBox(canvas, "ConfirmNameBox", "FinalConfirmNameButton", "CancelNameButton",
                     kAccent);
    BuildQuestionBox(canvas, "ConfirmResetBox", "ConfirmButton", "CancelButton",
                     {0.75f, 0.2f, 0.15f, 1});
    engine::GameObject& restart =
        MakeDialog(canvas, "RestartGameBox", "Background", {.width = 1000, .height = 300},
                   {0.2f, 0.65f, 0.35f, 1});
    MakeText(restart, "Text", "THE GAME HAS BEEN RESET. PLEASE START IT AGAIN.",
             {.width = 900, .height = 200}, 44);
    ShadeButtons(canvas);
}
}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
    BuildCanvas(scene);
    BuildSceneObjects(scene);
}

}  // namespace content
