// Buying, equipping and selling the levels of the four parts, and the
// display cart's part objects.
#include <stdexcept>

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "garage/ItemController.h"
#include "garage/QuickStoreController.h"

namespace Controller {

namespace {
// Only the equipped level sells, for this share of what it cost.
constexpr double kSellBackShare = 0.75;

// Compares the level's Type text with that of each part kind; a type that matches none throws
// instead of passing for some other kind.
PartKind KindOf(const Level& level) {
    for (const PartKindInfo& info : PartKinds()) {
        if (level.Type == info.type) return info.kind;
    }
    throw std::invalid_argument("no part kind \"" + level.Type + "\"");
}

// Looks at direct children only. They are gathered first and destroyed afterwards, because
// destroying at once would change the child list while the loop walks it.
void DestroyTagged(engine::GameObject& parent, const char* tag) {
    std::vector<engine::GameObject*> tagged;
    for (const auto& child : parent.children()) {
        if (child->CompareTag(tag)) tagged.push_back(child.get());
    }
    for (engine::GameObject* part : tagged) parent.engine().DestroyImmediate(*part);
}
}  // namespace

// Buys the level if it is still locked and the coins suffice, then equips it; an owned level is
// equipped without payment. Parts, both configurations and the profile are set before the leveler,
// whose refresh may call back here for a higher owned level. With 500 coins a level costing 500 is
// bought and leaves 0; with 499 the cart stays as it is and the store, if there is one, opens its
// box.
void ItemController::UpdateLevel(PartKind kind, int index) {
    if (index < 0 || index > kTopLevelIndex) {
        throw std::invalid_argument("level index " + std::to_string(index) + " is outside 0 to 8");
    }
    const Level* level = LevelOf(*GAMEMANAGER, kind, index);
    if (!level) throw std::invalid_argument("the catalogue has no level " + std::to_string(index));
    Player& player = *GAMEMANAGER->player;
    const PartKindInfo& info = InfoOf(kind);
    if (level->IsLocked(player)) {
        if (player.coins >= level->Cost) {
            (SFXController::Instance(engine()).*info.upgradeSound)();
            player.coins -= level->Cost;
            level->UnlockLevel(player);
            SaveProfile();
        } else if (QuickStoreController* store = QuickStore()) {
            store->OpenNotEnoughCoinsBox();
        }
    }
    // Still locked here means that the coins fell short. Nothing has changed so far, and an unpaid
    // level must not reach the cart or the profile.
    if (level->IsLocked(player)) return;

    ReplaceParts(kind, index);
    currentConfiguration.*info.level = index;
    unmodifiedConfiguration.*info.level = index;
    // The new body is painted from the current configuration, which may hold paints that are only
    // being tried on.
    if (kind == PartKind::Body) {
        UpdateMainBodyMaterial(currentConfiguration.MainBodyMaterialId.value_or(""));
        UpdateSecondaryBodyMaterial(currentConfiguration.SecondaryBodyMaterialId.value_or(""));
    }
    // The profile follows before the leveler saves, so the equip is saved too.
    (*player.configuration).*info.level = index;
    UpdateLevelerUI(LevelerUI->RequireChild(std::string(info.leveler) + "/Background"), *level);
}

// Swaps the models only; configurations and profile are the caller's business. Old parts are found
// by their tag, so each new part must be given it, or the next swap would leave it on the cart.
void ItemController::ReplaceParts(PartKind kind, int index) {
    const PartKindInfo& info = InfoOf(kind);
    const std::vector<std::string> templates = TemplatesOf(*GAMEMANAGER, kind, index);
    if (kind != PartKind::Tire) {
        DestroyTagged(*cart_root, info.tag);
        engine::GameObject& part = engine().Instantiate(templates.at(0), cart_root);
        part.transform().SetPosition({0, 0, 0});
        part.transform().SetLocalScale(info.scale);
        part.SetTag(info.tag);
        return;
    }
    engine::GameObject& meshes = cart_root->RequireChild("TireMeshTransform");
    DestroyTagged(meshes, info.tag);
    auto makeTire = [&](const std::string& templateName, engine::GameObject& wheel) {
        engine::GameObject& tire = engine().Instantiate(templateName, &meshes);
        tire.transform().SetLocalScale(info.scale);
        tire.SetTag(info.tag);
        tire.transform().SetPosition(wheel.transform().position());
        return &tire;
    };
    // The first template serves both right wheels and the second both left ones. In axleInfos, 0
    // is the front axle and 1 the back.
    TireFrontRight = makeTire(templates.at(0), *axleInfos[0].rightWheel);
    TireBackRight = makeTire(templates.at(0), *axleInfos[1].rightWheel);
    TireFrontLeft = makeTire(templates.at(1), *axleInfos[0].leftWheel);
    TireBackLeft = makeTire(templates.at(1), *axleInfos[1].leftWheel);
    PlaceTiresOnWheels();
}

// The tires hang under TireMeshTransform and not under the wheels, so they follow them only
// through this copying, which FixedUpdate repeats at each step.
void ItemController::PlaceTiresOnWheels() {
    const std::pair<engine::GameObject*, engine::GameObject*> onWheels[] = {
        {TireFrontLeft, axleInfos[0].leftWheel},
        {TireFrontRight, axleInfos[0].rightWheel},
        {TireBackLeft, axleInfos[1].leftWheel},
        {TireBackRight, axleInfos[1].rightWheel}};
    for (auto [tire, wheel] : onWheels) {
        // FixedUpdate can come here before the first tires are built.
        if (!tire) continue;
        tire->transform().SetPosition(wheel->transform().position());
        tire->transform().SetRotation(wheel->transform().rotation());
    }
}

// Levels count from 0 but are shown from 1: LevelInt 2 reads "LEVEL 3 OF 9", and 8 is the top,
// with nothing left to buy. Old listeners are cleared at each refresh, or one press would also act
// for the levels shown before.
void ItemController::UpdateLevelerUI(engine::GameObject& panel, const Level& level) {
    const PartKind kind = KindOf(level);
    const int L = level.LevelInt;
    const bool canUpgrade = L + 1 <= kTopLevelIndex;
    engine::Button& upgrade = ButtonAt(panel, "UpgradeButton");
    engine::Button& downgrade = ButtonAt(panel, "DowngradeButton");
    upgrade.interactable = canUpgrade;
    downgrade.interactable = L != 0;
    panel.RequireChild("CoinSprite").SetActive(canUpgrade);
    panel.RequireChild("CostText").SetActive(canUpgrade);
    TextAt(panel, "LevelText").text = "LEVEL " + std::to_string(L + 1) + " OF 9";
    upgrade.onClick.RemoveAllListeners();
    downgrade.onClick.RemoveAllListeners();

    if (canUpgrade) {
        // Owned levels above are passed over: the cart wears the highest
        // owned level below the first one still for sale.
        const Player& player = *GAMEMANAGER->player;
        // With level 2 on the cart, 3 and 4 owned and 5 locked, next stops at 5 and level 4 is
        // equipped. If all above are owned, next runs to 9 and level 8 is equipped.
        int next = L + 1;
        while (next <= kTopLevelIndex && !LevelOf(*GAMEMANAGER, kind, next)->IsLocked(player))
            ++next;
        if (next != L + 1) {
            // The level after next - 1 is locked or past the top, so the nested refresh does not
            // nest again. It has already set the listeners and saved, hence the return.
            UpdateLevel(kind, next - 1);  // refreshes this panel for that level
            return;
        }
        TextAt(panel, "CostText").text =
            GameManager::formatAmount(LevelOf(*GAMEMANAGER, kind, next)->Cost);
        upgrade.onClick.AddListener([this, kind, next] { OpenBuyBox(kind, next); });
    }
    // The listener holds a reference, so the Level must outlive it; UpdateLevel passes one that
    // LevelOf found in the catalogue.
    if (L != 0) downgrade.onClick.AddListener([this, &level] { SellLevel(level); });
    SaveProfile();
}

// Only asks: the coins are checked and taken by UpdateLevel after the player confirms. One box
// serves all kinds and levels, so the listeners of the last question go first.
void ItemController::OpenBuyBox(PartKind kind, int levelIndex) {
    TextAt(*BuyUpgradeBox, "Card/MessageText").text =
        "PURCHASE THIS UPGRADE FOR " +
        GameManager::formatAmount(LevelOf(*GAMEMANAGER, kind, levelIndex)->Cost) + "?";
    BuyUpgradeBox->SetActive(true);
    engine::Button& confirm = ButtonAt(*BuyUpgradeBox, "ConfirmBuyButton");
    engine::Button& cancel = ButtonAt(*BuyUpgradeBox, "CancelBuyButton");
    confirm.onClick.RemoveAllListeners();
    cancel.onClick.RemoveAllListeners();
    confirm.onClick.AddListener([this, kind, levelIndex] {
        BuyUpgradeBox->SetActive(false);
        UpdateLevel(kind, levelIndex);
    });
    cancel.onClick.AddListener([this] {
        BuyUpgradeBox->SetActive(false);
        SFXController::Instance(engine()).PlayCancelEffect();
    });
}

// A level that cost 1000 is offered at 750. Coins, lock and cart stay untouched until ConfirmSell.
void ItemController::SellLevel(const Level& level) {
    SFXController::Instance(engine()).PlayNotificationAlertEffect();
    TextAt(*SellUpgradeBox, "Card/MessageText").text =
        "SELL THIS UPGRADE FOR\n" + GameManager::formatAmount(kSellBackShare * level.Cost);
    SellUpgradeBox->SetActive(true);
    engine::Button& confirm = ButtonAt(*SellUpgradeBox, "ConfirmSellButton");
    engine::Button& cancel = ButtonAt(*SellUpgradeBox, "CancelSellButton");
    confirm.onClick.RemoveAllListeners();
    cancel.onClick.RemoveAllListeners();
    confirm.onClick.AddListener([this, &level] { ConfirmSell(level); });
    cancel.onClick.AddListener([this] {
        SellUpgradeBox->SetActive(false);
        SFXController::Instance(engine()).PlayCancelEffect();
    });
}

// The lock comes first: UpdateLevelerUI moves up to owned levels above the one it shows, so a sold
// level that was still unlocked would go back on the cart.
void ItemController::ConfirmSell(const Level& level) {
    Player& player = *GAMEMANAGER->player;
    player.LockItem(level.Name);
    player.coins += kSellBackShare * level.Cost;
    // Cannot fall below 0, as the downgrade button gets its listener only for levels other than 0.
    currentConfiguration.*InfoOf(KindOf(level)).level = level.LevelInt - 1;
    SelectConfiguration(currentConfiguration);
    SellUpgradeBox->SetActive(false);
    SFXController::Instance(engine()).PlaySellEffect();
}

}  // namespace Controller
