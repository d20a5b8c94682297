// The planet hub's scene data: the place on each planet the player stands
// in, the chat scenes the characters speak in, the hub's canvas with its
// buttons, reputation, boss and final boss displays and boxes, and the
// message box template.
#include "content/scenes/GameScenes.h"
#include "content/scenes/HubPlaces.h"
#include "content/scenes/SceneKit.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "planets/PlanetHubController.h"

namespace content {

namespace {
using engine::Color;

constexpr Color kButtonGrey{0.25f, 0.25f, 0.3f, 1};
// The boss icon lit while the boss can be challenged, and dimmed while not;
// the icon's image carries the first and its text the second.
constexpr Color kBossLit{0.95f, 0.3f, 0.25f, 1}, kBossDim{0.4f, 0.4f, 0.45f, 1};

// The chat scenes stand this far aside, out of sight of the places.
constexpr float kChatSceneX = 2000;

engine::GameObject& MakeCamera(engine::GameObject& parent, std::string name, engine::Vector3 at) {
    engine::GameObject& camera = parent.AddChild(std::move(name));
    camera.transform().SetPosition(at);
    auto& c = camera.AddComponent<engine::Camera>();
    c.fieldOfView = 50;
    c.backgroundColor = {0.01f, 0.01f, 0.04f, 1};
    c.depth = 1;  // over the cameras of the scenes around the hub
    return camera;
}

void BuildSceneObjects(engine::Scene& scene) {
    engine::GameObject& objects = scene.CreateRoot("PlanetHubSceneObjects");
    auto& hub = objects.AddChild("EventSystem").AddComponent<Controller::PlanetHubController>();
    hub.WinSprite = {"Sprite/UI/StarWon", {0.98f, 0.78f, 0.22f, 1}};
    hub.LossSprite = {"Sprite/UI/StarLost", {0.22f, 0.2f, 0.3f, 1}};
    MakeCamera(objects, "MainCamera", {0, 0, 0});
    // Low in the sky behind the viewer's left shoulder.
    objects.AddChild("Sun").AddComponent<engine::Light>().transform().SetLocalEulerAngles(
        {30, 25, 0});
    objects.AddChild("Asteroids");
    BuildHubPlaces(objects);
    // The chat scenes: the same places seen from close to the ground.
    engine::GameObject& chats = objects.AddChild("ChatScenes");
    MakeCamera(chats, "ChatCamera", {kChatSceneX, -1, 60}).SetActive(false);
    BuildChatScenes(chats, kChatSceneX);
}

// A hidden dialog whose card is "Background".
engine::GameObject& MakeBox(engine::GameObject& boxes, std::string name, Color accent = kAccent) {
    engine::GameObject& card =
        MakeDialog(boxes, std::move(name), "Background", {.width = 900, .height = 460}, accent);
    card.parent()->SetActive(false);
    return card;
}

void BuildNotificationBoxes(engine::GameObject& canvas) {
    engine::GameObject& boxes = MakeFullGroup(canvas, "NotificationBoxes");
    engine::GameObject& choose = MakeBox(boxes, "ChooseNameBox");
    MakeText(choose, "Title", "WHAT DO THEY CALL YOU?", {.anchorY = 0.85f, .width = 800}, 44);
    MakeTextInput(choose, "InputField", {.anchorY = 0.55f, .width = 640, .height = 90});
    MakeButton(choose, "ConfirmNameButton", "CONFIRM", {.anchorX = 0.7f, .anchorY = 0.2f});
    MakeButton(choose, "ClearNameButton", "CLEAR", {.anchorX = 0.3f, .anchorY = 0.2f}, kButtonGrey);
    engine::GameObject& confirm = MakeBox(boxes, "ConfirmNameBox");
    MakeText(confirm, "Text", "", {.anchorY = 0.62f, .width = 820, .height = 200}, 40);
    MakeButton(confirm, "FinalConfirmNameButton", "YES", {.anchorX = 0.7f, .anchorY = 0.2f});
    MakeButton(confirm, "CancelNameButton", "NO", {.anchorX = 0.3f, .anchorY = 0.2f}, kButtonGrey);
    engine::GameObject& boss = MakeBox(boxes, "ConfirmChallengeBossBox", kBossLit);
    MakeText(boss, "Text", "", {.anchorY = 0.62f, .width = 820, .height = 200}, 44);
    MakeButton(boss, "ProceedButton", "CHALLENGE", {.anchorX = 0.7f, .anchorY = 0.2f}, kBossLit);
    MakeButton(boss, "CancelButton", "NOT YET", {.anchorX = 0.3f, .anchorY = 0.2f}, kButtonGrey);
    engine::GameObject& final = MakeBox(boxes, "FinalMessageUI");
    MakeText(final, "FinalMessage", "THE RING IS QUIET AGAIN. YOU DID THAT.",
             {.anchorY = 0.6f, .width = 820, .height = 200}, 44);
    MakeText(final, "ThankYou", "THANK YOU FOR PLAYING GRAVCART.",
             {.anchorY = 0.6f, .width = 820, .height = 200}, 44)
        .gameObject()
        .SetActive(false);
    MakeButton(final, "ProceedButton", "PROCEED", {.anchorY = 0.2f});
    ShadeButtons(boxes);
}

// The boss button: the boss's mask, lit or dimmed, with the word BOSS, or,
// once the boss is beaten, a crown.
void BuildBossButton(engine::GameObject& row) {
    engine::GameObject& button =
        MakeButton(row, "BossButton", "", {.x = 700, .width = 320, .height = 130},
                   {0.3f, 0.2f, 0.32f, 1})
            .gameObject();
    engine::GameObject& undefeated = MakePanel(
        button, "UndefeatedIcon", {.anchorX = 0, .x = 70, .width = 96, .height = 96}, kBossLit);
    SetPicture(undefeated, "Ui/Boss");
    MakeText(undefeated, "Text", "BOSS", {.anchorX = 1, .x = 100, .width = 200, .height = 90}, 48)
        .color = kBossDim;
    engine::GameObject& defeated =
        MakePanel(button, "DefeatedIcon", {.anchorX = 0, .x = 70, .width = 96, .height = 96},
                  {0.98f, 0.78f, 0.22f, 1});
    SetPicture(defeated, "Ui/BossBeaten");
    MakeText(defeated, "Text", "BEATEN", {.anchorX = 1, .x = 100, .width = 200, .height = 90}, 44)
        .color = {0.55f, 0.9f, 0.6f, 1};
    defeated.SetActive(false);
}

// The final boss button: who waits, three stars for the series' wins and
// the count of its races.
void BuildFinalBossUI(engine::GameObject& canvas) {
    engine::GameObject& ui =
        MakeButton(canvas, "FinalBossUI", "",
                   {.anchorX = 1, .anchorY = 0.55f, .x = -230, .width = 380, .height = 300},
                   {0.2f, 0.08f, 0.32f, 0.95f})
            .gameObject();
    MakeText(ui, "Title", "XILO AWAITS", {.anchorY = 0.83f, .width = 360, .height = 70}, 44);
    for (int i = 1; i <= 3; ++i) {
        engine::GameObject& star = MakePanel(
            ui, "Star" + std::to_string(i),
            {.anchorX = 0.25f * static_cast<float>(i), .anchorY = 0.48f, .width = 80, .height = 80},
            {0.22f, 0.2f, 0.3f, 1});
        MakeText(star, "Glyph", "\u2605", {.width = 80, .height = 80}, 70).color = {0.08f, 0.05f,
                                                                                    0.12f, 1};
    }
    MakeText(ui, "RaceCounter", "0 / 5", {.anchorY = 0.15f, .width = 360, .height = 60}, 40);
    ui.SetActive(false);
}

void BuildCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "PlanetHubCanvas");
    MakeText(canvas, "PlanetNameText", "", {.anchorY = 0.92f, .width = 1200, .height = 110}, 76);
    engine::GameObject& reputation =
        MakeGroup(canvas, "Reputation", {.anchorY = 0.82f, .width = 520, .height = 90});
    MakeReputationCircles(reputation, Controller::kReputationCircles, {.width = 520, .height = 90});
    engine::GameObject& buttons =
        MakeGroup(canvas, "LocationButtons", {.anchorY = 0.12f, .width = 1800, .height = 200});
    engine::GameObject& row = MakeGroup(buttons, "Background", {.width = 1800, .height = 200});
    MakeButton(row, "GarageButton", "GARAGE", {.x = -640, .width = 320, .height = 120},
               {0.85f, 0.55f, 0.15f, 1});
    MakeButton(row, "RaceButton", "RACE", {.x = -180, .width = 460, .height = 150});
    MakeButton(row, "PlanetSelectButton", "PLANETS", {.x = 270, .width = 320, .height = 120},
               {0.3f, 0.3f, 0.5f, 1});
    BuildBossButton(row);
    MakeButton(canvas, "ReturnToMainMenuButton", "MENU",
               {.anchorX = 0, .anchorY = 1, .x = 170, .y = -80, .width = 260, .height = 90},
               kButtonGrey);
    MakeButton(canvas, "IncreaseReputationButton", "+100 REP",
               {.anchorX = 1, .anchorY = 1, .x = -150, .y = -80, .width = 220, .height = 80},
               kButtonGrey);
    engine::GameObject& tests = MakeFullGroup(canvas, "TestButtons");
    MakeButton(tests, "TestChallengeLineButton", "TEST", {.anchorY = 0.6f});
    MakeButton(tests, "Test2Button", "TEST 2", {.anchorY = 0.5f});
    tests.SetActive(false);
    BuildFinalBossUI(canvas);
    // The buttons lit from above, like the menus' dialogs (the boxes' own
    // are lit as they are made).
    ShadeButtons(canvas);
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
