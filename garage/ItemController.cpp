/*
 * Runs the garage screen around one display cart. Awake finds the scene's objects and wires the
 * buttons, and must come before everything else; LoadPlayerConfiguration then mends the profile's
 * cart and has SelectConfiguration build it. currentConfiguration is what the cart wears,
 * unmodifiedConfiguration what a cancel returns to, and their difference together with the locks
 * makes up the shopping cart. FixedUpdate refreshes coins, tires, cart box and planet by polling,
 * so other methods only change the data. ShowPanel switches between levelers and paint shop and
 * moves the camera with them.
 */
#include "garage/ItemController.h"

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SaveSystem.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "garage/QuickStoreController.h"
#include "garage/ShopFraming.h"

namespace Controller {

namespace {
// The display cart as the paint shop frames it: a ball around its middle
// that holds it whole, wheels and wing included.
constexpr engine::Vector3 kCartMiddle{0, 0.9f, 0};  // m above the cart's root
constexpr float kCartRadius = 2.3f;                 // m
// Beside the levelers the cart is framed with room around it, so that the
// planet's stage shows there too: the ball framed is this much larger.
constexpr float kStageRoom = 1.35f;
// A screen up to about 16:9 (width at least the height, under twice it)
// shows the cart from a slightly turned camera; wider ones have room enough.
constexpr float kNearSquareTurnDegrees = 2;

// Adds to the heading that the scene gave the camera and keeps its other angles.
void Turn(engine::GameObject& camera, float degrees) {
    engine::Vector3 angles = camera.transform().localEulerAngles();
    angles.y += degrees;
    camera.transform().SetLocalEulerAngles(angles);
}

// A profile's level that the catalogue lacks or the player does not own
// comes down to the nearest owned one below it; the first is always owned.
int OwnedLevelAtOrBelow(const GameManager& gm, PartKind kind, int index) {
    index = std::clamp(index, 0, kTopLevelIndex);
    // Level 0 ends the search without being looked up. A profile that names level 12 starts at 8;
    // if 8 and 7 are locked and 6 is owned, the result is 6.
    while (index > 0) {
        const Level* level = LevelOf(gm, kind, index);
        if (level && !level->IsLocked(*gm.player)) break;
        --index;
    }
    return index;
}

// An unset id counts as not listed, so LoadPlayerConfiguration replaces it with the standard
// material.
bool Lists(const PurchasableMaterialList& list, const std::optional<std::string>& id) {
    return id && std::any_of(list.begin(), list.end(),
                             [&](const auto& material) { return material->MaterialId == *id; });
}
}  // namespace

engine::Button& ItemController::ButtonAt(engine::GameObject& parent, std::string_view path) const {
    return RequireComponent<engine::Button>(parent.RequireChild(path));
}

engine::Text& ItemController::TextAt(engine::GameObject& parent, std::string_view path) const {
    return RequireComponent<engine::Text>(parent.RequireChild(path));
}

// The order matters: framing the cart needs the background's widgets and cart_root, and building
// the swatches needs GAMEMANAGER, BodyMaterialUI, scrollContent and both placeholders.
void ItemController::Awake() {
    GAMEMANAGER = &RequireComponent<GameManager>(
        engine().RequirePath(Controller::SceneObjects::kGameManager));
    background_ = &engine().RequirePath("GarageCanvas/Background");
    backgroundPicture_ = &background_->RequireChild("BackgroundPicture");
    engine::GameObject& topBar = background_->RequireChild("TopBar");
    coinsText_ = &TextAt(topBar, "PlayerCoinsAndRibbons/PlayerCoinsText");
    ribbonsText_ = &TextAt(topBar, "PlayerCoinsAndRibbons/PlayerRibbonsText");
    vehiclePower_ = &topBar.RequireChild("VehiclePower");
    vehiclePowerText_ = &TextAt(*vehiclePower_, "VehiclePowerText");
    engine::GameObject& sceneObjects = engine().RequirePath("GarageSceneObjects");
    camera_ = &sceneObjects.RequireChild("MainCamera");
    // Whole division does the test: 1280 by 720 gives 1 and turns the camera, 720 by 1280 gives 0
    // and 2560 by 1080 gives 2. The height is checked first to avoid dividing by zero.
    if (engine().screenHeight() > 0 && engine().screenWidth() / engine().screenHeight() == 1)
        Turn(*camera_, kNearSquareTurnDegrees);
    scenery = PlanetScenery::Find(sceneObjects);
    LevelerUI = &background_->RequireChild("Levelers");
    BodyMaterialUI = &background_->RequireChild("BodyMaterialUI");
    engine::GameObject& boxes = background_->RequireChild("NotificationBoxes");
    BuyUpgradeBox = &boxes.RequireChild("BuyUpgradeBox");
    SellUpgradeBox = &boxes.RequireChild("SellUpgradeBox");
    UnpurchasedItemsBox = &boxes.RequireChild("UnpurchasedItemsBox");
    CartBox = &boxes.RequireChild("CartBox");
    for (engine::GameObject* box : {BuyUpgradeBox, SellUpgradeBox, UnpurchasedItemsBox, CartBox})
        box->SetActive(false);

    cart_root = &engine().RequirePath("garage_cart_root");
    // Without a screen size there is nothing to frame against, and the camera stays where the
    // scene put it. The ball framed here has a radius of 2.3 * 1.35, about 3.1 m.
    if (engine().screenWidth() > 0 && engine().screenHeight() > 0) {
        const auto w = static_cast<float>(engine().screenWidth()),
                   h = static_cast<float>(engine().screenHeight());
        camera_->transform().SetPosition(
            ShopCameraPosition(RequireComponent<engine::Camera>(*camera_),
                               cart_root->transform().position() + kCartMiddle,
                               kCartRadius * kStageRoom, LevelersClearRect(w, h), w, h));
    }
    engine::GameObject& wheels = cart_root->RequireChild("TireColliderTransform");
    // Front axle first, and left before right in each: ReplaceParts and PlaceTiresOnWheels rely on
    // these places.
    axleInfos = {{&wheels.RequireChild("TCFrontLeft"), &wheels.RequireChild("TCFrontRight")},
                 {&wheels.RequireChild("TCBackLeft"), &wheels.RequireChild("TCBackRight")}};

    // These buttons keep one listener for good, so it is added here once; the buttons whose action
    // depends on a level or paint get theirs when they are filled.
    ButtonAt(*LevelerUI, "BodyMaterialButton").onClick.AddListener([this] {
        SwitchToBodyMaterialUI();
    });
    ButtonAt(*BodyMaterialUI, "LevelerButton").onClick.AddListener([this] { SwitchToLevelerUI(); });
    ButtonAt(topBar, "ReturnButton").onClick.AddListener([this] { Return(); });
    ButtonAt(*CartBox, "ConfirmPurchaseButton").onClick.AddListener([this] { PurchaseCart(); });
    ButtonAt(*CartBox, "CancelPurchaseButton").onClick.AddListener([this] { CancelPurchase(); });
    scrollContent = &BodyMaterialUI->RequireChild("Background/Viewport/Content");
    BodyMaterialPlaceholder = &scrollContent->RequireChild("BodyMaterialPlaceholder");
    BodyMaterialPlaceholderPlaceholder =
        &scrollContent->RequireChild("BodyMaterialPlaceholderPlaceholder");
    PopulateBodyMaterialButtons();
    // Set directly and not through ShowPanel, which would play a sound and could move the camera
    // to a levelers position that has not been stored yet.
    BodyMaterialUI->SetActive(false);
    LevelerUI->SetActive(true);
    // The cart is built when the player walks in (the scene flow calls
    // LoadPlayerConfiguration on every entry), not at start-up, which must
    // leave the profile as the start-up checks made it.
}

// Looks at the state at each step instead of being told of changes, so a purchase or a tried paint
// shows up without the code that made it calling anything here.
void ItemController::FixedUpdate() {
    ShowTopBar();
    PlaceTiresOnWheels();
    UpdateCart();
    const auto planet = GAMEMANAGER->GetCurrentPlanet();
    // CurrentPlanetId is the planet whose scenery stands, so the scene is chosen only when the
    // player's planet differs from it.
    if (planet && CurrentPlanetId != planet->planetId) ChooseScene();
    if (!showcaseStarted_ && isRandomSkinning &&
        SceneLoader::Instance(engine()).GetActiveSceneName() == "Garage") {
        showcaseStarted_ = true;  // once: the loops end when the flag is cleared
        StartRoutine(RandomSkins());
    }
}

void ItemController::ShowTopBar() {
    const Player& player = *GAMEMANAGER->player;
    coinsText_->text = GameManager::formatAmount(player.coins);
    ribbonsText_->text = GameManager::formatAmount(player.ribbons);
    vehiclePowerText_->text = GameManager::formatAmount(GAMEMANAGER->GetPlayerVehiclePower());
}

// Runs on entering the garage. A player without a configuration gets level 0 of each part and the
// standard materials; any other is checked part by part. A profile that names level 7 while only 0
// to 3 are owned comes down to 3.
void ItemController::LoadPlayerConfiguration() {
    Player& player = *GAMEMANAGER->player;
    if (!player.configuration) {
        player.configuration = std::make_shared<Configuration>(
            0, 0, 0, 0, "MainBodyStandard", "SecondaryBodyStandard", "RimStandard");
    }
    // An edited profile must still open the garage: what the catalogue
    // lacks or the player does not own is put right, in the profile too.
    Configuration& c = *player.configuration;
    // A full copy, as c refers to the profile itself and is changed below.
    const Configuration before = c;
    for (const PartKindInfo& info : PartKinds())
        c.*info.level = OwnedLevelAtOrBelow(*GAMEMANAGER, info.kind, c.*info.level);
    // Only a material missing from the catalogue is replaced here; whether the player owns it is
    // not asked.
    if (!Lists(GAMEMANAGER->MainBodyMaterials, c.MainBodyMaterialId))
        c.MainBodyMaterialId = "MainBodyStandard";
    if (!Lists(GAMEMANAGER->SecondaryBodyMaterials, c.SecondaryBodyMaterialId))
        c.SecondaryBodyMaterialId = "SecondaryBodyStandard";
    if (!Lists(GAMEMANAGER->RimMaterials, c.RimMaterialId)) c.RimMaterialId = "RimStandard";
    // An unchanged profile is neither reported nor written.
    if (c != before) {
        engine::Log::Warning(
            "The garage put the profile's cart right: it named levels or "
            "materials the player does not own");
        SaveProfile();
    }
    SelectConfiguration(c);
}

// Dresses the whole cart and makes the given configuration the one to return to, so nothing counts
// as changed afterwards.
void ItemController::SelectConfiguration(const Configuration& configuration) {
    const Configuration chosen = configuration;  // may be one of the two copies below
    // Both copies are set before any part is built, because a new body takes its paints from
    // currentConfiguration.
    currentConfiguration = chosen;
    unmodifiedConfiguration = chosen;
    UpdateBodyLevel(chosen.BodyLevel);
    UpdateMainBodyMaterial(chosen.MainBodyMaterialId.value_or(""));
    UpdateSecondaryBodyMaterial(chosen.SecondaryBodyMaterialId.value_or(""));
    UpdateRimMaterial(chosen.RimMaterialId.value_or(""));
    UpdateEngineLevel(chosen.EngineLevel);
    UpdateTireLevel(chosen.TireLevel);
    UpdateAfterBurnerLevel(chosen.AfterBurnerLevel);
}

// Shows the scenery of the player's planet. If there is none, the player goes to the main menu and
// CurrentPlanetId keeps its old value, so a later step asks again.
void ItemController::ChooseScene() {
    const std::string planetId = GAMEMANAGER->player->currentPlanetId.value_or("");
    if (!scenery.ShowOnly(planetId)) {
        SceneLoader::Instance(engine()).SetSceneActive("MainMenu");
        return;
    }
    CurrentPlanetId = planetId;
    SFXController& sfx = SFXController::Instance(engine());
    // Both loops stop first, or going from sand to ice would leave the sandstorm sounding under
    // the blizzard.
    if (planetId == "SAND" || planetId == "ICE") StopAudio();
    if (planetId == "SAND") sfx.StartSandStormLoopEffect();
    if (planetId == "ICE") sfx.StartBlizzardLoopEffect();
}

void ItemController::SwitchToBodyMaterialUI() { ShowPanel(true); }

void ItemController::SwitchToLevelerUI() { ShowPanel(false); }

// Resolves the layout against the whole screen as parent, so the result holds for widgets whose
// parent fills the screen. The size is passed in, so a rectangle can be worked out for any screen.
engine::ScreenRect ItemController::ScreenRectOf(const engine::GameObject& o, float width,
                                                float height) const {
    const auto& canvas = RequireComponent<engine::Canvas>(engine().RequirePath("GarageCanvas"));
    return engine::ResolveRect(RequireComponent<engine::Image>(o).layout, {0, 0, width, height},
                               engine::CanvasScale(canvas, width, height));
}

// The part of the screen left of the paint panel, under the top bar and above the cart box. On
// 1280 by 720, with the bar ending at 80, the panel starting at 900 and the box at 600, that is
// 900 by 520 pixels from (0, 80).
engine::ScreenRect ItemController::ShopClearRect(float width, float height) const {
    const engine::ScreenRect panel = ScreenRectOf(*BodyMaterialUI, width, height),
                             bar = ScreenRectOf(background_->RequireChild("TopBar"), width, height),
                             cartBox = ScreenRectOf(*CartBox, width, height);
    const float top = bar.y + bar.height;
    return {0, top, panel.x, cartBox.y - top};
}

// The part right of the background picture and under the top bar, down to the screen's corner.
// With a picture 400 wide at the left edge and a bar ending at 80, 1280 by 720 leaves 880 by 640
// from (400, 80).
engine::ScreenRect ItemController::LevelersClearRect(float width, float height) const {
    const engine::ScreenRect shade = ScreenRectOf(*backgroundPicture_, width, height),
                             bar = ScreenRectOf(background_->RequireChild("TopBar"), width, height);
    const float left = shade.x + shade.width, top = bar.y + bar.height;
    return {left, top, width - left, height - top};
}

void ItemController::ShowPanel(bool materials) {
    // Callers ask for a panel without knowing which is open. Opening the shop twice would store
    // the shop's camera position as the levelers' one and lose the way back.
    if (BodyMaterialUI->activeSelf() == materials) return;
    // The shop's panels cover the right and the bottom: the camera steps
    // aside and back so that the cart stands whole in what they leave.
    if (materials) {
        // Stored even when the screen has no size, because the way back restores it without
        // asking.
        levelersCameraPosition_ = camera_->transform().position();
        const auto w = static_cast<float>(engine().screenWidth()),
                   h = static_cast<float>(engine().screenHeight());
        if (w > 0 && h > 0) {
            // Uses the bare radius, without the extra stage room of the levelers, so the cart
            // fills more of the smaller space.
            camera_->transform().SetPosition(
                ShopCameraPosition(RequireComponent<engine::Camera>(*camera_),
                                   cart_root->transform().position() + kCartMiddle, kCartRadius,
                                   ShopClearRect(w, h), w, h));
        }
    } else {
        // The stored position is valid here, since the shop can only be open after the branch
        // above has run.
        camera_->transform().SetPosition(levelersCameraPosition_);
    }
    // The paint shop hides what would cover the cart's side.
    backgroundPicture_->SetActive(!materials);
    vehiclePower_->SetActive(!materials);
    BodyMaterialUI->SetActive(materials);
    LevelerUI->SetActive(!materials);
    SFXController::Instance(engine()).PlayMainButtonPressEffect();
}

void ItemController::StopAudio() {
    SFXController& sfx = SFXController::Instance(engine());
    sfx.StopBlizzardLoopEffect();
    sfx.StopSandStormLoopEffect();
}

// Leaves at once when nothing unpaid is on the cart; otherwise the player must first choose to
// stay or to drop the unpaid materials.
void ItemController::Return() {
    // Counts again, as a paint may have been picked since the last step.
    UpdateCart();
    SFXController& sfx = SFXController::Instance(engine());
    if (CartTotalCost <= 0) {
        sfx.PlayMainButtonPressEffect();
        LeaveFor("PlanetHub");
    } else {
        sfx.PlayNotificationAlertEffect();
        UnpurchasedItemsBox->SetActive(true);
        engine::Button& keep = ButtonAt(*UnpurchasedItemsBox, "ContinueConfiguringButton");
        engine::Button& drop = ButtonAt(*UnpurchasedItemsBox, "CancelChangesButton");
        // The box is reused at each try to leave; without the clearing, its buttons would act once
        // for every earlier try as well.
        keep.onClick.RemoveAllListeners();
        drop.onClick.RemoveAllListeners();
        keep.onClick.AddListener([this] {
            UnpurchasedItemsBox->SetActive(false);
            SFXController::Instance(engine()).PlayMainButtonPressEffect();
        });
        // The saved look goes back on before the scene changes, so the unpaid materials do not
        // wait on the cart at the next visit.
        drop.onClick.AddListener([this] {
            UnpurchasedItemsBox->SetActive(false);
            SelectConfiguration(unmodifiedConfiguration);
            LeaveFor("PlanetHub");
            SFXController::Instance(engine()).PlayCancelEffect();
        });
    }
    // Reached in both cases, and with the box open it runs before the player has answered.
    SaveProfile();
}

// Closing the shop first puts the camera back and lets the next visit begin at the levelers. The
// storm loops would otherwise go on in the next scene.
void ItemController::LeaveFor(std::string_view sceneName) {
    SwitchToLevelerUI();
    StopAudio();
    SceneLoader::Instance(engine()).SetSceneActive(sceneName);
}

// Callers are not told of a failure; it only reaches the log.
void ItemController::SaveProfile() {
    // A failed save keeps the purchase in memory for the next save to
    // write; it must not end the game.
    try {
        GAMEMANAGER->UpdatePlayerFile();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The garage could not save the profile: ") + e.what());
    }
}

// Null when the scene has no such object or the object lacks the component, so callers must check.
// It is looked up at each call and not kept.
QuickStoreController* ItemController::QuickStore() const {
    engine::GameObject* object = engine().FindPath("QuickStoreController");
    return object ? object->GetComponent<QuickStoreController>() : nullptr;
}

// One answer is enough, because ShowPanel turns one panel off whenever it turns the other on.
std::string ItemController::OpenPanel() const {
    return BodyMaterialUI->activeSelf() ? "materials" : "levelers";
}

// The cart box comes last because it can be open together with another: when Return asks about
// unpaid materials, UpdateCart keeps it showing behind the question. The result is empty when no
// box is open.
std::string ItemController::OpenBox() const {
    if (BuyUpgradeBox->activeSelf()) return "buy";
    if (SellUpgradeBox->activeSelf()) return "sell";
    if (UnpurchasedItemsBox->activeSelf()) return "unpurchasedItems";
    if (CartBox->activeSelf()) return "cart";
    return "";
}

}  // namespace Controller
