#pragma once

#include <random>
#include <string>
#include <vector>

#include "core/CatalogueLevels.h"
#include "core/CatalogueRecords.h"
#include "core/PlanetScenery.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"
#include "engine/render/UiLayout.h"
#include "engine/ui/Widgets.h"
#include "garage/PartKinds.h"
#include "replay/Configuration.h"

namespace engine {
struct Material;
}

namespace Controller {

class GameManager;
class QuickStoreController;

// One axle of the display cart: where its wheels sit (the "TC..." objects
// under "TireColliderTransform"). The display cart stands still, so a wheel
// is a place, not a physics wheel.
struct DisplayAxle {
    engine::GameObject* leftWheel = nullptr;
    engine::GameObject* rightWheel = nullptr;
};

// The garage, on "GarageEventSystem": the display cart under
// "garage_cart_root" built from the player's configuration, one leveler per
// part to buy, equip and sell levels for coins, the paint shop for paints
// and rims paid in ribbons, and the top bar. Every change of coins,
// ribbons, owned items or configuration is saved at once.
class ItemController : public engine::Component {
  public:
    GameManager* GAMEMANAGER = nullptr;
    // The build on the display cart, tried-on materials included.
    Configuration currentConfiguration;
    // The committed build: levels follow every purchase and sale, materials
    // only change when they are paid for.
    Configuration unmodifiedConfiguration;
    engine::GameObject* cart_root = nullptr;  // "garage_cart_root"
    std::vector<DisplayAxle> axleInfos;       // front, then back
    engine::GameObject *TireFrontLeft = nullptr, *TireFrontRight = nullptr, *TireBackLeft = nullptr,
                       *TireBackRight = nullptr;
    // The planet whose backdrop shows; "" until the first ChooseScene.
    std::string CurrentPlanetId;
    PlanetScenery scenery;  // under "GarageSceneObjects"
    engine::GameObject *LevelerUI = nullptr, *BodyMaterialUI = nullptr;
    engine::GameObject *BuyUpgradeBox = nullptr, *SellUpgradeBox = nullptr,
                       *UnpurchasedItemsBox = nullptr, *CartBox = nullptr;
    // Ribbons owed for the unowned materials on the display cart.
    int CartTotalCost = 0;

    // The paint shop's buttons, rebuilt after every payment.
    std::vector<engine::GameObject*> currentButtons;
    std::string BodyMaterialTemplate = "BodyMaterialButton";
    engine::GameObject *BodyMaterialPlaceholder = nullptr,
                       *BodyMaterialPlaceholderPlaceholder = nullptr, *scrollContent = nullptr;
    // The showcase: the display cart cycles random paints and rims.
    bool isRandomSkinning = false;

    ItemController();

    // Finds the scene objects, builds the paint shop and wires the buttons.
    void Awake() override;
    // Top bar, tires on their wheels, the cart box, the backdrop, the showcase.
    void FixedUpdate() override;
    // Leaving the garage ends the showcase; it starts again on return.
    void OnDisable() override { showcaseStarted_ = false; }

    // Shows the profile's build (levels the profile does not own, or outside
    // 0 to 8, come down to the nearest owned one; unknown materials to the
    // standard ones), or a standard cart when there is none.
    void LoadPlayerConfiguration();
    // Shows and equips a whole build, paints and levels.
    void SelectConfiguration(const Configuration& configuration);
    // Buys the level if it is not owned and the coins suffice (else the
    // funds notice opens and nothing changes), then equips it. An index
    // outside 0 to 8 throws std::invalid_argument.
    void UpdateBodyLevel(int index) { UpdateLevel(PartKind::Body, index); }
    void UpdateEngineLevel(int index) { UpdateLevel(PartKind::Engine, index); }
    void UpdateTireLevel(int index) { UpdateLevel(PartKind::Tire, index); }
    void UpdateAfterBurnerLevel(int index) { UpdateLevel(PartKind::AfterBurner, index); }
    // Refreshes a leveler panel for its equipped level: the price of the
    // next level and what its two buttons do.
    void UpdateLevelerUI(engine::GameObject& panel, const Level& level);
    // Opens the sell box for the equipped level, at 0.75 of its cost.
    void SellLevel(const Level& level);
    // Shows the backdrop of the player's planet; an unknown planet sends the
    // player to the main menu.
    void ChooseScene();
    void SwitchToLevelerUI();
    void SwitchToBodyMaterialUI();
    // Stops the blizzard and sandstorm loops.
    void StopAudio();

    // Put a catalogue material on the display cart (a material the list
    // lacks changes nothing).
    void UpdateMainBodyMaterial(const std::string& id);
    void UpdateSecondaryBodyMaterial(const std::string& id);
    void UpdateRimMaterial(const std::string& id);

    // (Re)builds the paint shop's swatches: every paint and rim of the
    // catalogue, with the price of those the player does not own.
    void PopulateBodyMaterialButtons();
    // Shows the cart box while the display cart wears unpaid materials
    // (with their total in ribbons) or owned ones not yet committed.
    void UpdateCart();
    // Pays for the tried-on materials in ribbons; too few ribbons open the
    // funds notice and change nothing.
    void PurchaseCart();
    // The showcase: while `isRandomSkinning` holds, each slot takes a random
    // material every 0.15 s.
    engine::Routine RandomSkins();

    // "levelers" or "materials".
    std::string OpenPanel() const;
    // The open box: "buy", "sell", "unpurchasedItems", "cart", or "".
    std::string OpenBox() const;

    // The part of a screen of that size (pixels) that the open paint shop
    // leaves free: left of its panel, between the top bar and the cart box.
    engine::ScreenRect ShopClearRect(float width, float height) const;
    // What the levelers and their shade leave free: right of them, under
    // the top bar.
    engine::ScreenRect LevelersClearRect(float width, float height) const;

  private:
    engine::ScreenRect ScreenRectOf(const engine::GameObject& o, float width, float height) const;
    void UpdateLevel(PartKind kind, int index);
    void ReplaceParts(PartKind kind, int index);
    void PlaceTiresOnWheels();
    void OpenBuyBox(PartKind kind, int levelIndex);
    void ConfirmSell(const Level& level);
    void Return();
    void LeaveFor(std::string_view sceneName);
    // The paint shop or the levelers, with the camera placed to suit.
    void ShowPanel(bool materials);
    void ShowTopBar();
    void SaveProfile();
    // A paint slot: its catalogue list, configuration field, the shared
    // material it dresses, its tab and the label that heads its section.
    struct MaterialSlot {
        const PurchasableMaterialList* list;
        std::optional<std::string> Configuration::*field;
        engine::Material* shared;
        const char* tab;
        engine::GameObject* label;  // none for the first section
    };
    // Main body, secondary body, rims.
    std::vector<MaterialSlot> MaterialSlots() const;
    void ApplyMaterial(const MaterialSlot& slot, const std::string& id);
    void SelectMaterial(const MaterialSlot& slot, const std::string& id);
    void ShowSwatch(engine::GameObject& button, const MaterialSlot& slot,
                    const PurchasableMaterial& material, bool locked);
    void ScrollTo(float scroll);
    void CancelPurchase();
    engine::Routine ShowcaseLoop(MaterialSlot slot);
    QuickStoreController* QuickStore() const;
    engine::Button& ButtonAt(engine::GameObject& parent, std::string_view path) const;
    engine::Text& TextAt(engine::GameObject& parent, std::string_view path) const;

    engine::GameObject* background_ = nullptr;  // "GarageCanvas/Background"
    engine::GameObject* backgroundPicture_ = nullptr;
    engine::GameObject* vehiclePower_ = nullptr;  // "TopBar/VehiclePower"
    engine::Text *coinsText_ = nullptr, *ribbonsText_ = nullptr, *vehiclePowerText_ = nullptr;
    engine::GameObject* camera_ = nullptr;
    engine::Vector3 levelersCameraPosition_;  // where the camera stands outside the paint shop
    std::mt19937 random_;
    bool showcaseStarted_ = false;
};

}  // namespace Controller
