// The planet hub's scene data: the planet in space, the chat scenes the
// characters speak in, the hub's canvas with the objects the monologues hide
// and show, its name boxes and final message, and the message box template.
#include "content/scenes/GameScenes.h"
#include "content/scenes/SceneButton.h"
#include "content/scenes/SceneKit.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "planets/PlanetHubController.h"

namespace content {

namespace {
using engine::Color;

struct PlanetLook {
    const char* id;
    Color planet, chat;
};
constexpr PlanetLook kPlanets[] = {
    {"ICE", {0.8f, 0.9f, 1, 1}, {0.45f, 0.6f, 0.75f, 1}},
    {"SAND", {0.9f, 0.74f, 0.45f, 1}, {0.6f, 0.45f, 0.25f, 1}},
    {"MOON", {0.62f, 0.62f, 0.65f, 1}, {0.2f, 0.2f, 0.24f, 1}},
    {"POISON", {0.5f, 0.8f, 0.25f, 1}, {0.22f, 0.32f, 0.1f, 1}},
    {"MARS", {0.78f, 0.35f, 0.2f, 1}, {0.45f, 0.18f, 0.1f, 1}},
    {"RING", {0.6f, 0.5f, 0.88f, 1}, {0.22f, 0.15f, 0.35f, 1}},
};

std::shared_ptr<engine::Material> Paint(Color color) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    return m;
}

// The chat scenes stand this far aside, out of sight of the planet.
constexpr float kChatSceneX = 200;

engine::GameObject& MakeCamera(engine::GameObject& parent, std::string name, float x, Color sky) {
    engine::GameObject& camera = parent.AddChild(std::move(name));
    camera.transform().SetPosition({x, 0, -12});
    auto& c = camera.AddComponent<engine::Camera>();
    c.fieldOfView = 50;
    c.backgroundColor = sky;
    c.depth = 1;  // over the cameras of the scenes around the hub
    return camera;
}

void BuildSceneObjects(engine::Scene& scene) {
    engine::GameObject& objects = scene.CreateRoot("PlanetHubSceneObjects");
    objects.AddChild("EventSystem").AddComponent<Controller::PlanetHubController>();
    MakeCamera(objects, "MainCamera", 0, {0.02f, 0.02f, 0.06f, 1});
    objects.AddChild("Sun").AddComponent<engine::Light>();
    // The chat scenes: a wall of the planet's colour behind the speakers.
    engine::GameObject& chats = objects.AddChild("ChatScenes");
    MakeCamera(chats, "ChatCamera", kChatSceneX, {0.05f, 0.05f, 0.08f, 1}).SetActive(false);
    for (const PlanetLook& p : kPlanets) {
        engine::GameObject& chat = chats.AddChild(std::string(p.id) + "ChatScene");
        chat.transform().SetPosition({kChatSceneX, 0, 10});
        auto& wall = chat.AddComponent<engine::MeshRenderer>();
        wall.mesh = engine::Mesh::Box({40, 24, 1});
        wall.material = Paint(p.chat);
        chat.SetActive(false);
    }
    for (const PlanetLook& p : kPlanets) {
        engine::GameObject& body = objects.AddChild(std::string(p.id) + "Body");
        auto& r = body.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::Mesh::Sphere(3.5f);
        r.material = Paint(p.planet);
    }
}

engine::GameObject& MakeBox(engine::GameObject& boxes, std::string name) {
    engine::GameObject& box = MakeFullGroup(boxes, std::move(name));
    box.SetActive(false);
    return MakePanel(box, "Background", {.width = 900, .height = 460}, {0.08f, 0.1f, 0.18f, 0.95f});
}

void BuildNotificationBoxes(engine::GameObject& canvas) {
    engine::GameObject& boxes = MakeFullGroup(canvas, "NotificationBoxes");
    engine::GameObject& choose = MakeBox(boxes, "ChooseNameBox");
    MakeText(choose, "Title", "WHAT DO THEY CALL YOU?", {.anchorY = 0.85f, .width = 800}, 44);
    MakeTextInput(choose, "InputField", {.anchorY = 0.55f, .width = 640, .height = 90});
    MakeButton(choose, "ConfirmNameButton", "CONFIRM", {.anchorX = 0.7f, .anchorY = 0.2f});
    MakeButton(choose, "ClearNameButton", "CLEAR", {.anchorX = 0.3f, .anchorY = 0.2f},
               {0.3f, 0.3f, 0.35f, 1});
    engine::GameObject& confirm = MakeBox(boxes, "ConfirmNameBox");
    MakeText(confirm, "Text", "", {.anchorY = 0.62f, .width = 820, .height = 200}, 40);
    MakeButton(confirm, "FinalConfirmNameButton", "YES", {.anchorX = 0.7f, .anchorY = 0.2f});
    MakeButton(confirm, "CancelNameButton", "NO", {.anchorX = 0.3f, .anchorY = 0.2f},
               {0.3f, 0.3f, 0.35f, 1});
    engine::GameObject& final = MakeBox(boxes, "FinalMessageUI");
    MakeText(final, "FinalMessage", "THE RING IS QUIET AGAIN. YOU DID THAT.",
             {.anchorY = 0.6f, .width = 820, .height = 200}, 44);
    MakeText(final, "ThankYou", "THANK YOU FOR PLAYING GRAVCART.",
             {.anchorY = 0.6f, .width = 820, .height = 200}, 44)
        .gameObject()
        .SetActive(false);
    MakeButton(final, "ProceedButton", "PROCEED", {.anchorY = 0.2f});
}

void BuildCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "PlanetHubCanvas");
    MakeText(canvas, "PlanetNameText", "", {.anchorY = 0.9f, .width = 1200, .height = 110}, 72);
    MakeGroup(canvas, "Reputation", {.anchorY = 0.8f, .width = 600, .height = 80});
    engine::GameObject& buttons =
        MakeGroup(canvas, "LocationButtons", {.anchorY = 0.3f, .width = 1400, .height = 200});
    engine::GameObject& row = MakeGroup(buttons, "Background", {.width = 1400, .height = 200});
    MakeButton(row, "RaceButton", "RACE", {.width = 420, .height = 120})
        .gameObject()
        .AddComponent<SceneButton>("RaceLobby");
    MakeButton(row, "PlanetSelectButton", "PLANETS", {.x = 480, .width = 360, .height = 120},
               {0.3f, 0.3f, 0.45f, 1});
    MakeButton(canvas, "ReturnToMainMenuButton", "MENU",
               {.anchorX = 0, .anchorY = 1, .x = 170, .y = -80, .width = 260, .height = 90},
               {0.25f, 0.25f, 0.3f, 1})
        .gameObject()
        .AddComponent<SceneButton>("MainMenu");
    BuildNotificationBoxes(canvas);
}

// The box at the bottom of the screen: the speaker's picture and name, the
// words being typed, and the next and skip buttons.
void BuildMessageBox(engine::GameObject& root) {
    root.AddComponent<engine::Widget>().layout = {.anchorMinX = 0,
                                                  .anchorMinY = 0,
                                                  .anchorMaxX = 1,
                                                  .anchorMaxY = 1,
                                                  .width = 0,
                                                  .height = 0};
    engine::GameObject& background =
        MakeGroup(root, "Background", {.anchorY = 0.2f, .width = 1700, .height = 380});
    engine::GameObject& message =
        MakePanel(background, "MessageBackground", {.width = 1700, .height = 380},
                  {0.06f, 0.07f, 0.12f, 0.92f});
    engine::GameObject& body =
        MakePanel(message, "BodyBackground", {.y = -20, .width = 1660, .height = 300});
    // The portrait, drawn in code and tinted the speaker's colour, with the
    // speaker's initial in its corner.
    engine::GameObject& portrait =
        MakePanel(body, "CharacterImage", {.anchorX = 0, .x = 150, .width = 260, .height = 260});
    MakeText(portrait, "Initial", "",
             {.anchorX = 1, .anchorY = 0, .x = -24, .y = 24, .width = 60, .height = 60}, 44)
        .color = {0.85f, 0.87f, 0.95f, 1};
    MakeText(body, "MessageText", "", {.anchorX = 0, .x = 870, .width = 1100, .height = 280}, 40)
        .align = engine::Text::Align::Left;
    engine::GameObject& name =
        MakePanel(message, "NameBackground",
                  {.anchorX = 0, .anchorY = 1, .x = 170, .y = 10, .width = 300, .height = 70},
                  {0.15f, 0.45f, 0.85f, 1});
    MakeText(name, "CharacterNameText", "", {.width = 300, .height = 70}, 40);
    MakeButton(background, "NextMessageButton", "NEXT",
               {.anchorX = 1, .anchorY = 0, .x = -140, .y = 60, .width = 220, .height = 80});
    MakeButton(background, "SkipButton", "SKIP",
               {.anchorX = 1, .anchorY = 1, .x = -110, .y = 40, .width = 160, .height = 60},
               {0.3f, 0.3f, 0.35f, 1});
}
}  // namespace

void RegisterMessageBoxTemplate(engine::Engine& engine) {
    engine.RegisterTemplate("MessageBox", BuildMessageBox);
}

void BuildPlanetHubScene(engine::Scene& scene) {
    BuildSceneObjects(scene);
    BuildCanvas(scene);
}

}  // namespace content
