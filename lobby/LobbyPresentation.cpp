// The lobby's stage: its scene objects, both carts with their parts and
// paint, the planet's scenery and ambient sound, the player's texts.
#include <stdexcept>

#include "audio/SFXController.h"
#include "challenge/Networking.h"
#include "core/CatalogueLevels.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "lobby/RaceLobbyController.h"

namespace Controller {

namespace {
constexpr engine::Vector3 kPartScale{1.15f, 1.15f, 1.4f};
constexpr engine::Vector3 kTireScale{1.5f, 1.25f, 1.25f};
// A world position, since MakePart uses SetPosition. It applies to the challenger's body, engine
// and afterburner; the tires take their places from the wheel objects under the challenger's root,
// so moving the cart means moving those too.
constexpr engine::Vector3 kChallengerPosition{6, 0, 6};
// Each name serves twice: added to a cart's prefix it is the tire's tag, and with "Tire" replaced
// by "TC" it is the wheel place's name.
constexpr const char* kWheels[] = {"TireFrontLeft", "TireFrontRight", "TireBackLeft",
                                   "TireBackRight"};
// The prefixes keep the carts' tags apart, as in "RaceLobbyBody" and "RaceLobbyChallengerBody", so
// rebuilding one cart need not remove the other's parts.
constexpr const char* kPlayerPrefix = "RaceLobby";
constexpr const char* kChallengerPrefix = "RaceLobbyChallenger";

// The loop ends only if a destroyed object drops out of the tag lookup at once, hence
// DestroyImmediate; with a delayed destroy it would keep finding the same object.
void DestroyTagged(engine::Engine& engine, const std::string& tag) {
    while (engine::GameObject* old = engine.FindWithTag(tag)) engine.DestroyImmediate(*old);
}

// Replaces whatever carries the tag, so building a cart again swaps its parts instead of stacking
// them. Position and rotation are set in world space, while the scale is local to the parent.
engine::GameObject& MakePart(engine::Engine& engine, const std::string& templateName,
                             const std::string& tag, engine::Vector3 position,
                             engine::Quaternion rotation, engine::GameObject& parent,
                             engine::Vector3 scale) {
    // Must come before the new part gets this tag, or the part would be destroyed with the old
    // ones.
    DestroyTagged(engine, tag);
    engine::GameObject& part = engine.Instantiate(templateName, &parent);
    part.transform().SetPosition(position);
    part.transform().SetRotation(rotation);
    part.transform().SetLocalScale(scale);
    part.SetTag(tag);
    return part;
}

// Zero rotation (all four components 0) stands for no rotation.
engine::Quaternion NoRotation() { return engine::Quaternion::Identity(); }
}  // namespace

void RaceLobbyController::Awake() { SetVariables(); }

// The lookups come first, so that ShowPlayerInfo and AddListeners run with the pointers already
// filled.
void RaceLobbyController::SetVariables() {
    engine::Engine& e = engine();
    GAMEMANAGER = &RequireComponent<GameManager>(e.RequirePath(SceneObjects::kGameManager));
    Canvas = &e.RequirePath("RaceLobbyCanvas");
    cart_root = &e.RequirePath("race_lobby_cart_root");
    challenger_cart_root = &e.RequirePath("race_lobby_challenger_cart_root");
    scenery = PlanetScenery::Find(e.RequirePath("RaceLobbySceneObjects"));
    ChallengeUI = &Canvas->RequireChild("ChallengeUI");
    ChallengeUIBackground = &ChallengeUI->RequireChild("Background");
    PlayerInfos = &ChallengeUIBackground->RequireChild("PlayerInfos");
    auto text = [](engine::GameObject& parent, std::string_view path) {
        return &RequireComponent<engine::Text>(parent.RequireChild(path));
    };
    auto button = [](engine::GameObject& parent, std::string_view path) {
        return &RequireComponent<engine::Button>(parent.RequireChild(path));
    };
    PlayerNameText = text(*PlayerInfos, "PlayerInfo/PlayerNameText");
    PlayerVehiclePowerText = text(*PlayerInfos, "PlayerInfo/PlayerVehiclePowerText");
    OpponentNameText = text(*PlayerInfos, "OpponentInfo/OpponentNameText");
    OpponentVehiclePowerText = text(*PlayerInfos, "OpponentInfo/OpponentVehiclePowerText");
    WagerInfo = &ChallengeUIBackground->RequireChild("WagerInfo");
    WagerText = text(*WagerInfo, "WagerText");
    PlayerGoldText = text(*WagerInfo, "PlayerGoldText");
    IncreaseWagerButton = button(*WagerInfo, "IncreaseWagerButton");
    DecreaseWagerButton = button(*WagerInfo, "DecreaseWagerButton");
    RewardInfo = &ChallengeUIBackground->RequireChild("RewardInfo");
    CoinRewardText = text(*RewardInfo, "CoinRewardText");
    RibbonRewardText = text(*RewardInfo, "RibbonRewardText");
    Buttons = &ChallengeUI->RequireChild("Buttons");
    RaceButton = button(*Buttons, "RaceButton");
    NextButton = button(*Buttons, "NextButton");
    ReturnButton = button(*Buttons, "ReturnButton");
    WaitingUI = &Canvas->RequireChild("WaitingUI");
    WaitingLabel = text(*WaitingUI, "Background/WaitingLabel");
    engine::GameObject& boxes = Canvas->RequireChild("NotificationBoxes");
    ChallengeDeclinedNotificationBox = &boxes.RequireChild("ChallengeDeclinedNotificationBox");
    ChallengerSkippedNotificationBox = &boxes.RequireChild("ChallengerSkippedNotificationBox");
    FailedConnectingToTheInternetNotificationBox =
        &boxes.RequireChild("FailedConnectingToTheInternetNotificationBox");
    ServerDownNotificationBox = &boxes.RequireChild("ServerDownNotificationBox");
    declinedReturn_ = button(*ChallengeDeclinedNotificationBox, "Background/ReturnButton");
    skippedReturn_ = button(*ChallengerSkippedNotificationBox, "Background/ReturnButton");
    noInternetReturn_ =
        button(*FailedConnectingToTheInternetNotificationBox, "Background/ReturnButton");
    noInternetRetry_ =
        button(*FailedConnectingToTheInternetNotificationBox, "Background/RetryButton");
    serverDownReturn_ = button(*ServerDownNotificationBox, "Background/ReturnButton");
    serverDownRetry_ = button(*ServerDownNotificationBox, "Background/RetryButton");

    // An empty id differs from that of a real planet, so the next FixedUpdate calls ChooseScene
    // and sets up the backdrop and sound afresh.
    CurrentPlanetId.clear();
    ChallengeDeclinedNotificationBox->SetActive(false);
    ChallengerSkippedNotificationBox->SetActive(false);
    FailedConnectingToTheInternetNotificationBox->SetActive(false);
    ShowPlayerInfo();
    // Stays hidden until InstantiateChallengerVehicle has a configuration to build from;
    // TrackTires skips the cart while it is inactive.
    challenger_cart_root->SetActive(false);
    AddListeners();
}

void RaceLobbyController::FixedUpdate() {
    if (!listenersAdded) AddListeners();
    const Player& player = *GAMEMANAGER->player;
    // Compares the formatted amounts, so the label is rewritten only when its visible text would
    // change. The listed value stays as it was at the last rewrite, so small changes still add up
    // until they show.
    if (GameManager::formatAmount(currentListedPlayerCoins) !=
        GameManager::formatAmount(player.coins)) {
        PlayerGoldText->text = "/ " + GameManager::formatAmount(player.coins);
        currentListedPlayerCoins = player.coins;
    }
    HandleLoadResult();
    const auto planet = GAMEMANAGER->GetCurrentPlanet();
    // ChooseScene records the planet only once its backdrop shows, which is what stops this from
    // calling it again on every step.
    if (planet && CurrentPlanetId != planet->planetId) ChooseScene();
    if (PlayerNameText->text != player.username) PlayerNameText->text = player.username;
    // The angle advances once per step, before both carts are updated, so their tires turn in
    // unison. At 360 degrees per second and a 0.02 s step it would grow by 7.2 degrees.
    tireSpin_ += tireSpinDegreesPerSecond * static_cast<float>(engine().time().fixedDeltaTime);
    SetPlayerTireLocations();
    SetChallengerTireLocations();
}

// Needs a player with a configuration, which is dereferenced unchecked. Each part replaces the one
// with the same tag, so this can be called again after the build changes.
void RaceLobbyController::InstantiatePlayerVehicle() {
    Configuration& c = *GAMEMANAGER->player->configuration;
    // `c` refers to the profile's own configuration, so levels lowered here stay lowered there.
    // This must come before the parts are made, because they are chosen by those levels.
    GAMEMANAGER->LowerToUnlockedLevels(c);
    const std::string p = kPlayerPrefix;
    InstantiateBody(c.BodyLevel, p + "Body", {0, 0, 0}, NoRotation(), *cart_root, true);
    InstantiateEngine(c.EngineLevel, p + "Engine", {0, 0, 0}, NoRotation(), *cart_root, true);
    // This tag is spelled "Afterburner", unlike the garage's "AfterBurner"; a lookup must match it
    // exactly.
    InstantiateAfterBurner(c.AfterBurnerLevel, p + "Afterburner", {0, 0, 0}, NoRotation(),
                           *cart_root, true);
    // Only the prefix is passed, since InstantiateTires adds a wheel name for each of the four
    // tags. The tires stand where the collider objects are but hang under the mesh object.
    InstantiateTires(c.TireLevel, p, NoRotation(), cart_root->RequireChild("TireColliderTransform"),
                     cart_root->RequireChild("TireMeshTransform"), true);
    PaintCart(c, true, false);
}

void RaceLobbyController::InstantiateChallengerVehicle() {
    const PlayerChallengeRef& challenge = Networking::Instance(engine()).CurrentChallenge;
    // Without a challenge, a replay or a configuration in it, nothing is touched: the challenger's
    // root keeps its state and any parts it already has.
    if (!challenge || !challenge->replay || !challenge->replay->GetConfiguration()) return;
    const Configuration& c = *challenge->replay->GetConfiguration();
    challenger_cart_root->SetActive(true);
    const std::string p = kChallengerPrefix;
    engine::GameObject& root = *challenger_cart_root;
    InstantiateBody(c.BodyLevel, p + "Body", kChallengerPosition, NoRotation(), root, false);
    InstantiateEngine(c.EngineLevel, p + "Engine", kChallengerPosition, NoRotation(), root, false);
    InstantiateAfterBurner(c.AfterBurnerLevel, p + "Afterburner", kChallengerPosition, NoRotation(),
                           root, false);
    InstantiateTires(c.TireLevel, p, NoRotation(), root.RequireChild("TireColliderTransform"),
                     root.RequireChild("TireMeshTransform"), false);
    // "DEFAULTRACER" must match in full, while "RACER#" may stand anywhere: "RACER#12" counts as
    // generated, "DEFAULTRACER2" does not. Such challengers get the standard look whatever their
    // configuration says. CurrentChallengerUsername must therefore be set before this call.
    const bool generatedName = CurrentChallengerUsername == "DEFAULTRACER" ||
                               CurrentChallengerUsername.find("RACER#") != std::string::npos;
    PaintCart(c, false, generatedName);
}

// Copies looks into shared materials instead of giving each part its own. Player and challenger
// have separate sets, so painting one cart leaves the other's materials alone.
void RaceLobbyController::PaintCart(const Configuration& c, bool isPlayer, bool standardLook) {
    GameManager& gm = *GAMEMANAGER;
    // Holds references only, so a slot must not outlive this call or the configuration passed in.
    struct Slot {
        const PurchasableMaterialList& list;
        const std::optional<std::string>& id;
        engine::Material& into;
    };
    const Slot slots[] = {
        {gm.MainBodyMaterials, c.MainBodyMaterialId,
         isPlayer ? *gm.PlayerMainBodyMaterial : *gm.ChallengerMainBodyMaterial},
        {gm.SecondaryBodyMaterials, c.SecondaryBodyMaterialId,
         isPlayer ? *gm.PlayerSecondaryBodyMaterial : *gm.ChallengerSecondaryBodyMaterial},
        {gm.RimMaterials, c.RimMaterialId,
         isPlayer ? *gm.PlayerRimMaterial : *gm.ChallengerRimMaterial}};
    for (const Slot& slot : slots) {
        // The first material of a list stands for the standard look; the empty check keeps front()
        // from being called on an empty list.
        const std::optional<std::string> first =
            slot.list.empty() ? std::nullopt : std::optional(slot.list.front()->MaterialId);
        gm.CopyLook(slot.list, standardLook ? first : slot.id, slot.into);
    }
}

// `isPlayer` picks the catalogue as well as the cart: the challenger's index is looked up in the
// separate challenger lists, so the same number may name a different level record. The engine,
// afterburner and tires follow the same rule.
void RaceLobbyController::InstantiateBody(int index, const std::string& tag,
                                          engine::Vector3 position, engine::Quaternion rotation,
                                          engine::GameObject& parent, bool isPlayer) {
    const auto& list = isPlayer ? GAMEMANAGER->BodyLevels : GAMEMANAGER->ChallengerBodyLevels;
    MakePart(engine(), LevelAt(list, index).Template, tag, position, rotation, parent, kPartScale);
}

void RaceLobbyController::InstantiateEngine(int index, const std::string& tag,
                                            engine::Vector3 position, engine::Quaternion rotation,
                                            engine::GameObject& parent, bool isPlayer) {
    const auto& list = isPlayer ? GAMEMANAGER->EngineLevels : GAMEMANAGER->ChallengerEngineLevels;
    MakePart(engine(), LevelAt(list, index).Template, tag, position, rotation, parent, kPartScale);
}

void RaceLobbyController::InstantiateAfterBurner(int index, const std::string& tag,
                                                 engine::Vector3 position,
                                                 engine::Quaternion rotation,
                                                 engine::GameObject& parent, bool isPlayer) {
    const auto& list =
        isPlayer ? GAMEMANAGER->AfterBurnerLevels : GAMEMANAGER->ChallengerAfterBurnerLevels;
    MakePart(engine(), LevelAt(list, index).Template, tag, position, rotation, parent, kPartScale);
}

// Makes four tires from one level, each placed at its wheel object's current world position, so
// those objects must already stand where the wheels belong.
void RaceLobbyController::InstantiateTires(int index, const std::string& tagPrefix,
                                           engine::Quaternion rotation,
                                           engine::GameObject& tireColliderTransform,
                                           engine::GameObject& tireMeshTransform, bool isPlayer) {
    const auto& list = isPlayer ? GAMEMANAGER->TireLevels : GAMEMANAGER->ChallengerTireLevels;
    const TireLevel& level = LevelAt(list, index);
    for (const char* wheel : kWheels) {
        const std::string name = wheel;
        // The side decides the template: "TireBackRight" takes RightTemplate, "TireBackLeft" takes
        // LeftTemplate.
        const bool right = name.ends_with("Right");
        // Cuts the four letters of "Tire" and puts "TC" in front: "TireFrontLeft" becomes
        // "TCFrontLeft".
        const engine::GameObject& collider =
            tireColliderTransform.RequireChild("TC" + name.substr(std::string_view("Tire").size()));
        MakePart(engine(), right ? level.RightTemplate : level.LeftTemplate, tagPrefix + name,
                 collider.transform().position(), rotation, tireMeshTransform, kTireScale);
    }
}

// Copies the world pose because the two objects have different parents. The scale is left alone,
// so the tire keeps kTireScale.
void RaceLobbyController::ApplyLocalPositionToVisuals(engine::GameObject& collider,
                                                      engine::GameObject& visual) {
    visual.transform().SetPosition(collider.transform().position());
    visual.transform().SetRotation(collider.transform().rotation());
}

// The display carts stand still, so each wheel place turns on its axle by
// itself and the tire follows it, as a wheel collider's pose would.
void RaceLobbyController::TrackTires(engine::GameObject* root, const std::string& tagPrefix) {
    if (!root || !root->activeInHierarchy()) return;
    engine::GameObject* colliders = root->FindChild("TireColliderTransform");
    if (!colliders) return;
    // Checks that all four tires exist before moving any. A cart not built yet is left as it is,
    // and the second loop can dereference its lookups.
    for (const char* wheel : kWheels) {
        if (!engine().FindWithTag(tagPrefix + wheel)) return;
    }
    for (const char* wheel : kWheels) {
        const std::string name = wheel;
        engine::GameObject& collider =
            colliders->RequireChild("TC" + name.substr(std::string_view("Tire").size()));
        // Sets the whole angle afresh from tireSpin_ instead of adding a turn, so rounding errors
        // do not build up in the rotation. It must precede the copy below, or the tire would lag
        // one step behind its wheel place.
        collider.transform().SetLocalEulerAngles({tireSpin_, 0, 0});
        ApplyLocalPositionToVisuals(collider, *engine().FindWithTag(tagPrefix + name));
    }
}

void RaceLobbyController::SetPlayerTireLocations() { TrackTires(cart_root, kPlayerPrefix); }

void RaceLobbyController::SetChallengerTireLocations() {
    TrackTires(challenger_cart_root, kChallengerPrefix);
}

// Shows the backdrop of the player's planet and starts its ambient loop; a missing planet id is
// looked up as "".
void RaceLobbyController::ChooseScene() {
    const std::string planet = GAMEMANAGER->player->currentPlanetId.value_or("");
    if (!scenery.ShowOnly(planet)) {
        // Leaves before CurrentPlanetId is set, so the planet does not count as shown.
        SceneLoader::Instance(engine()).SetSceneActive("MainMenu");
        return;
    }
    SFXController& sfx = SFXController::Instance(engine());
    // Both loops are stopped before one starts, so going from "SAND" to "ICE" does not leave the
    // sandstorm playing under the blizzard.
    if (planet == "SAND") {
        StopAudio();
        sfx.StartSandStormLoopEffect();
    } else if (planet == "ICE") {
        StopAudio();
        sfx.StartBlizzardLoopEffect();
    }
    CurrentPlanetId = planet;
}

// Stops both loops because nothing here records which one is playing.
void RaceLobbyController::StopAudio() {
    SFXController& sfx = SFXController::Instance(engine());
    sfx.StopBlizzardLoopEffect();
    sfx.StopSandStormLoopEffect();
}

}  // namespace Controller
