// The race lobby: the player's cart and the challenger's side by side on the
// planet's stage, the names, vehicle powers and wager over them, and the
// lobby's notification boxes, with every name the lobby looks up.
#include "content/scenes/GameScenes.h"
#include "content/scenes/PlanetBackdrops.h"
#include "content/scenes/SceneKit.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "lobby/RaceLobbyController.h"

namespace content {

namespace {
using engine::Color;

constexpr Color kGo{0.15f, 0.65f, 0.3f, 1};

// The challenger's cart stands at (6, 0, 6), to the player's right as the
// camera sees them: the camera looks along (-1, 0, 1) from in front of both.
void BuildStage(engine::Scene& scene) {
    engine::GameObject& scenery = scene.CreateRoot("RaceLobbySceneObjects");
    // The globe's top between the two carts, the place beyond them.
    BuildPlanetBackdrops(scenery, {3, 0, 3}, 315);
    engine::GameObject& camera = scene.CreateRoot("RaceLobbyMainCamera");
    // The line of sight passes over the point midway between the carts: 9.5 back along x and 9.5
    // forward along z lead from (12.5, -6.5) to (3, 3). That is about 13.4 over the ground, and a
    // pitch of 11 degrees drops about 2.6 on the way, so the view crosses the middle at a height
    // of about 1. Moving a cart or the camera means working this out again.
    camera.transform().SetPosition({12.5f, 3.6f, -6.5f});
    camera.transform().SetEulerAngles({11, 315, 0});
    camera.AddComponent<engine::Camera>().fieldOfView = 40;
    engine::GameObject& sun = scene.CreateRoot("RaceLobbySun");
    sun.transform().SetEulerAngles({45, 330, 0});
    sun.AddComponent<engine::Light>();
    BuildDisplayCart(scene, "race_lobby_cart_root");
    // The player's cart above keeps the place BuildDisplayCart gives it; the challenger's is moved
    // from there.
    BuildDisplayCart(scene, "race_lobby_challenger_cart_root").transform().SetPosition({6, 0, 6});
}

// Builds the panel for one side. The caller names the two texts, because the player's and the
// opponent's need different names to be looked up by. The name starts empty and the power as
// dashes until values are written over them.
void BuildPlayerInfo(engine::GameObject& infos, const char* name, const char* nameText,
                     const char* powerText, float anchorX) {
    engine::GameObject& info =
        MakePanel(infos, name, {.anchorX = anchorX, .width = 560, .height = 150}, kPanel);
    Shade(info);
    MakeText(info, nameText, "", {.y = 28, .width = 540, .height = 60}, 46);
    MakeText(info, powerText, "TOTAL VP:  -----", {.y = -36, .width = 540, .height = 40}, 28);
}

void BuildChallengeUI(engine::GameObject& canvas) {
    engine::GameObject& ui = MakeFullPanel(canvas, "ChallengeUI");
    // The whole screen: the names keep to its top and the wager to its
    // bottom on a taller screen than 16:9.
    engine::GameObject& background = MakeFullGroup(ui, "Background");
    engine::GameObject& infos = MakeGroup(background, "PlayerInfos",
                                          {.anchorY = 1, .y = -120, .width = 1920, .height = 160});
    // In the 1920 wide group the anchors 0.2 and 0.8 put the panels' middles at 384 and 1536. With
    // a width of 560 they cover 104 to 664 and 1256 to 1816, which leaves the middle free for the
    // 200 wide VS.
    BuildPlayerInfo(infos, "PlayerInfo", "PlayerNameText", "PlayerVehiclePowerText", 0.2f);
    BuildPlayerInfo(infos, "OpponentInfo", "OpponentNameText", "OpponentVehiclePowerText", 0.8f);
    MakeText(infos, "Versus", "VS", {.width = 200, .height = 90}, 70);

    engine::GameObject& wager = MakePanel(
        background, "WagerInfo", {.anchorY = 0, .y = 250, .width = 760, .height = 130}, kPanel);
    Shade(wager);
    MakeText(wager, "WagerLabel", "WAGER", {.y = 42, .width = 300, .height = 34}, 26);
    MakeText(wager, "WagerText", "----", {.x = -70, .y = -12, .width = 260, .height = 64}, 52);
    MakeText(wager, "PlayerGoldText", "----", {.x = 130, .y = -12, .width = 240, .height = 50}, 32);
    // The signs are small glyphs: a larger size keeps them readable.
    LabelOf(MakeButton(wager, "DecreaseWagerButton", "-",
                       {.anchorX = 0, .x = 70, .width = 100, .height = 100}))
        .fontSize = 64;
    LabelOf(MakeButton(wager, "IncreaseWagerButton", "+",
                       {.anchorX = 1, .x = -70, .width = 100, .height = 100}))
        .fontSize = 64;

    // Takes the same place and size as the wager panel, so the two must not be shown together. The
    // wager starts visible and this one hidden.
    engine::GameObject& reward = MakePanel(
        background, "RewardInfo", {.anchorY = 0, .y = 250, .width = 760, .height = 130}, kPanel);
    Shade(reward);
    MakeText(reward, "RewardLabel", "BOSS REWARD", {.y = 42, .width = 400, .height = 34}, 26);
    SetPicture(MakePanel(reward, "CoinIcon", {.x = -250, .y = -12, .width = 48, .height = 48},
                         {0.98f, 0.78f, 0.2f, 1}),
               "Ui/Coin");
    MakeText(reward, "CoinRewardText", "0", {.x = -130, .y = -12, .width = 200, .height = 60}, 48);
    SetPicture(MakePanel(reward, "RibbonIcon", {.x = 90, .y = -12, .width = 52, .height = 52},
                         {0.85f, 0.2f, 0.45f, 1}),
               "Ui/Ribbon");
    MakeText(reward, "RibbonRewardText", "0", {.x = 190, .y = -12, .width = 160, .height = 60}, 48);
    reward.SetActive(false);

    engine::GameObject& buttons =
        MakeGroup(ui, "Buttons", {.anchorY = 0, .y = 100, .width = 1920, .height = 140});
    MakeButton(buttons, "RaceButton", "RACE", {.width = 420, .height = 120}, kGo);
    MakeButton(buttons, "NextButton", "NEXT",
               {.anchorX = 1, .x = -260, .width = 300, .height = 100});
    MakeButton(buttons, "ReturnButton", "RETURN",
               {.anchorX = 0, .x = 260, .width = 300, .height = 100}, kQuiet);
}

// A box with its "Background" holding the "Text" and the buttons named.
void BuildBox(engine::GameObject& boxes, const char* name,
              std::initializer_list<const char*> buttons) {
    // MakeDialog returns the inner Background, not the box itself, so the box is reached as its
    // parent. It is the whole box that gets hidden at the end.
    engine::GameObject& background =
        MakeDialog(boxes, name, "Background", {.width = 900, .height = 420}, kAccent);
    engine::GameObject& box = *background.parent();
    MakeText(background, "Text", "", {.y = 70, .width = 840, .height = 200}, 44);
    // A single button sits in the middle. Two go to -180 and 180, which at a width of 300 leaves
    // 60 between them. A third would land at 540, outside the 900 wide box, so the layout holds
    // for one or two.
    float x = buttons.size() == 1 ? 0 : -180;
    for (const char* button : buttons) {
        // RetryButton is the one name with a label and colour of its own. Any other name is shown
        // as RETURN, so a new kind of button needs its own case here.
        const bool retry = std::string_view(button) == "RetryButton";
        MakeButton(background, button, retry ? "RETRY" : "RETURN",
                   {.anchorY = 0, .x = x, .y = 80, .width = 300, .height = 100},
                   retry ? kAccent : kQuiet);
        x += 360;
    }
    box.SetActive(false);
}

void BuildCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "RaceLobbyCanvas");
    BuildChallengeUI(canvas);
    engine::GameObject& waiting =
        MakeGroup(canvas, "WaitingUI", {.anchorY = 0.55f, .width = 800, .height = 120});
    engine::GameObject& waitingPanel =
        MakePanel(waiting, "Background", {.width = 800, .height = 120}, kPanel);
    Shade(waitingPanel);
    MakeText(waitingPanel, "WaitingLabel", "", {.width = 760, .height = 80}, 48);
    waiting.SetActive(false);
    engine::GameObject& boxes = MakeFullGroup(canvas, "NotificationBoxes");
    BuildBox(boxes, "ChallengeDeclinedNotificationBox", {"ReturnButton"});
    BuildBox(boxes, "ChallengerSkippedNotificationBox", {"ReturnButton"});
    BuildBox(boxes, "FailedConnectingToTheInternetNotificationBox",
             {"ReturnButton", "RetryButton"});
    BuildBox(boxes, "ServerDownNotificationBox", {"ReturnButton", "RetryButton"});
    // These two notices have fixed words, while the other two boxes keep the empty text BuildBox
    // gave them. The boxes are already hidden by now, so the lookup has to reach inactive children
    // too.
    boxes.RequireChild("FailedConnectingToTheInternetNotificationBox/Background/Text")
        .GetComponent<engine::Text>()
        ->text = "NO INTERNET CONNECTION";
    boxes.RequireChild("ServerDownNotificationBox/Background/Text")
        .GetComponent<engine::Text>()
        ->text = "THE CHALLENGE SERVER IS DOWN";
    // Goes last because it is handed the whole canvas, so the buttons have to be in it by then.
    ShadeButtons(canvas);
}
}  // namespace

void BuildRaceLobbyScene(engine::Scene& scene) {
    BuildStage(scene);
    BuildCanvas(scene);
    // SceneFlow finds the controller by this root name, so the two must change together.
    scene.CreateRoot("RaceLobbyEventSystem").AddComponent<Controller::RaceLobbyController>();
}

}  // namespace content
