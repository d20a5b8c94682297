// The paint shop: paints and rims tried on the display cart and paid for in
// ribbons, and the showcase that dresses the cart at random.
#include <algorithm>
#include <chrono>

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "garage/ItemController.h"
#include "garage/QuickStoreController.h"

namespace Controller {

namespace {
// The shop's grid, in reference pixels: three swatches a row.
constexpr int kColumns = 3;
constexpr float kColumnStep = 195, kRowStep = 275, kFirstColumnX = 27;
constexpr float kSectionGap = 55;   // above every section but the first
constexpr float kLabelToRow = 120;  // from a section label down to its first row
// The viewport keeps what ends this close past its edges.
constexpr float kViewportSlack = 0.5f;
// The showcase's pace: a new paint every this many seconds, per slot.
constexpr double kShowcaseSeconds = 0.15;

// The pointer belongs to the list; it is null when no material has the id.
const PurchasableMaterial* Find(const PurchasableMaterialList& list, const std::string& id) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const auto& material) { return material->MaterialId == id; });
    return found == list.end() ? nullptr : found->get();
}

// Gives the widget's own layout, not a copy, so writing to the result moves the widget.
engine::RectLayout& LayoutOf(engine::GameObject& object) {
    return RequireComponent<engine::Widget>(object).layout;
}
}  // namespace

// Seeded from the clock, so that the showcase differs from run to run.
ItemController::ItemController()
    : random_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

// The order is fixed: main body, secondary body, rims. The Update methods below pick their slot by
// index, and PopulateBodyMaterialButtons stacks the sections in this order. The first slot has no
// label, as its rows start at the placeholder. Needs scrollContent, so it can be called only after
// Awake has found it.
std::vector<ItemController::MaterialSlot> ItemController::MaterialSlots() const {
    return {{&GAMEMANAGER->MainBodyMaterials, &Configuration::MainBodyMaterialId,
             GAMEMANAGER->PlayerMainBodyMaterial.get(), "Body1Button", nullptr},
            {&GAMEMANAGER->SecondaryBodyMaterials, &Configuration::SecondaryBodyMaterialId,
             GAMEMANAGER->PlayerSecondaryBodyMaterial.get(), "Body2Button",
             &scrollContent->RequireChild("SecondaryBodyLabel")},
            {&GAMEMANAGER->RimMaterials, &Configuration::RimMaterialId,
             GAMEMANAGER->PlayerRimMaterial.get(), "RimsButton",
             &scrollContent->RequireChild("RimLabel")}};
}

// Puts a material on the cart without asking whether it is owned, which is what lets the player
// try it. An id that the list lacks changes nothing: the slot keeps its former id and look.
void ItemController::ApplyMaterial(const MaterialSlot& slot, const std::string& id) {
    if (!Find(*slot.list, id)) return;
    currentConfiguration.*slot.field = id;
    GAMEMANAGER->CopyLook(*slot.list, id, *slot.shared);
}

void ItemController::UpdateMainBodyMaterial(const std::string& id) {
    ApplyMaterial(MaterialSlots()[0], id);
}

void ItemController::UpdateSecondaryBodyMaterial(const std::string& id) {
    ApplyMaterial(MaterialSlots()[1], id);
}

void ItemController::UpdateRimMaterial(const std::string& id) {
    ApplyMaterial(MaterialSlots()[2], id);
}

// Builds all three sections into one tall column, from the top down, and starts again from nothing
// each time. It runs again after a purchase so that bought swatches lose their price.
void ItemController::PopulateBodyMaterialButtons() {
    for (engine::GameObject* button : currentButtons) engine().DestroyImmediate(*button);
    currentButtons.clear();
    // Every build starts from the same place.
    engine::RectLayout& placeholder = LayoutOf(*BodyMaterialPlaceholder);
    // Copies the whole layout back, because the loop below moves the placeholder down for each
    // labelled section.
    placeholder = LayoutOf(*BodyMaterialPlaceholderPlaceholder);

    const Player& player = *GAMEMANAGER->player;
    float lastRowY = placeholder.y;
    for (const MaterialSlot& slot : MaterialSlots()) {
        float scroll = 0;
        if (slot.label) {
            // A later section starts under the last row of the one before.
            engine::RectLayout& label = LayoutOf(*slot.label);
            // With the placeholder at 0 and seven paints, the last row is at -550. The next label
            // then goes to -825, the placeholder to -945, and the section's first row, after the
            // gap of 55, to -1000.
            label.y = lastRowY - kRowStep;
            placeholder.y = label.y - kLabelToRow;
            scroll = -(label.y + label.height * (1 - label.pivotY));  // label at the top
        }
        engine::Button& tab = ButtonAt(*BodyMaterialUI, slot.tab);
        // The tabs outlive a rebuild, unlike the swatches, so their old listeners with the old
        // scroll must go.
        tab.onClick.RemoveAllListeners();
        tab.onClick.AddListener([this, scroll] {
            ScrollTo(scroll);
            SFXController::Instance(engine()).PlayLightButtonPressEffect();
        });

        const float k = slot.label ? kSectionGap : 0;
        for (size_t i = 0; i < slot.list->size(); ++i) {
            const PurchasableMaterial& material = *(*slot.list)[i];
            engine::GameObject& button = engine().Instantiate(BodyMaterialTemplate, scrollContent);
            button.SetName(material.MaterialId);
            currentButtons.push_back(&button);
            engine::RectLayout& at = LayoutOf(button);
            // Swatch 4 stands in column 1 (4 % 3) and row 1 (4 / 3, whole division): 27 + 195 =
            // 222 right of the placeholder and 275 below the first row.
            at.x = placeholder.x + kFirstColumnX + kColumnStep * static_cast<float>(i % kColumns);
            at.y = lastRowY = placeholder.y - kRowStep * static_cast<float>(i / kColumns) - k;
            ShowSwatch(button, slot, material,
                       PurchasableMaterial::GetItemLockedStatus(player, material.MaterialId));
        }
    }
    // Back to the top; this also switches off the new swatches that lie below the viewport.
    ScrollTo(0);
}

// A material with a sprite shows its icon, one without shows the plane, so exactly one of the two
// is on. Price and ribbon appear only while the material is locked.
void ItemController::ShowSwatch(engine::GameObject& button, const MaterialSlot& slot,
                                const PurchasableMaterial& material, bool locked) {
    auto& icon = RequireComponent<engine::Image>(button.RequireChild("ItemIcon"));
    icon.sprite = material.Sprite;
    // Without a look the colours of the template stay.
    if (auto look = GAMEMANAGER->materialLooks.find(material.Material);
        look != GAMEMANAGER->materialLooks.end()) {
        const auto& c = look->second.color;
        icon.color = {c[0], c[1], c[2], c[3]};
        RequireComponent<engine::Image>(button.RequireChild("Plane")).color = icon.color;
    }
    button.RequireChild("Plane").SetActive(material.Sprite.empty());
    icon.gameObject().SetActive(!material.Sprite.empty());
    button.RequireChild("CostText").SetActive(locked);
    button.RequireChild("RibbonSprite").SetActive(locked);
    TextAt(button, "CostText").text = GameManager::formatAmount(material.Cost);
    // The slot is captured by value, since the caller's slots live in a temporary list that is
    // gone by the time of the press.
    ButtonAt(button, "BodyMaterialButton")
        .onClick.AddListener([this, slot, id = material.MaterialId] { SelectMaterial(slot, id); });
}

// Heights grow upwards, and the viewport reaches from 0 down to minus its height. Take a swatch
// 250 high with its pivot on top at -1000: scrolled by 800 it covers -200 to -450 and shows in a
// viewport of 600; unscrolled it lies below and is switched off. One that is cut by an edge goes
// off whole.
void ItemController::ScrollTo(float scroll) {
    engine::RectLayout& content = LayoutOf(*scrollContent);
    content.x = 0;
    content.y = scroll;
    // The canvas draws everything it holds: what lies outside the viewport
    // is switched off instead of clipped.
    const float viewportHeight = LayoutOf(*scrollContent->parent()).height;
    for (const auto& child : scrollContent->children()) {
        auto* widget = child->GetComponent<engine::Widget>();
        // The two placeholders only mark positions, so their active state is left alone.
        const bool marker = child.get() == BodyMaterialPlaceholder ||
                            child.get() == BodyMaterialPlaceholderPlaceholder;
        if (!widget || marker) continue;
        const engine::RectLayout& at = widget->layout;
        const float top = scroll + at.y + (1 - at.pivotY) * at.height;
        const float bottom = top - at.height;
        child->SetActive(top <= kViewportSlack && bottom >= -viewportHeight - kViewportSlack);
    }
}

void ItemController::SelectMaterial(const MaterialSlot& slot, const std::string& id) {
    SFXController::Instance(engine()).PlaySelectBodyMaterialEffect();
    Player& player = *GAMEMANAGER->player;
    if (!PurchasableMaterial::GetItemLockedStatus(player, id)) {
        // An owned paint is the player's at once; only unowned ones wait
        // for the cart box.
        currentConfiguration.*slot.field = id;
        (*player.configuration).*slot.field = id;
        SaveProfile();
    }
    // For a locked paint this is the only change: it enters the current configuration, where
    // UpdateCart finds it and adds its price, but not the profile.
    ApplyMaterial(slot, id);
}

// Works out the cart afresh from what the cart wears, so trying another paint in the same slot
// replaces the price instead of adding to it. A locked paint at 40 and locked rims at 25 make 65.
void ItemController::UpdateCart() {
    const Player& player = *GAMEMANAGER->player;
    CartTotalCost = 0;
    bool changedOwned = false;
    for (const MaterialSlot& slot : MaterialSlots()) {
        const std::string id = (currentConfiguration.*slot.field).value_or("");
        const PurchasableMaterial* material = Find(*slot.list, id);
        // An id that is not in the slot's list has no price and is passed over.
        if (!material) continue;
        if (PurchasableMaterial::GetItemLockedStatus(player, id)) {
            CartTotalCost += material->Cost;
        } else if (currentConfiguration.*slot.field != unmodifiedConfiguration.*slot.field) {
            changedOwned = true;
        }
    }
    // A change among owned materials opens the box too, with the total hidden, so that it can be
    // confirmed or cancelled.
    CartBox->SetActive(CartTotalCost > 0 || changedOwned);
    engine::GameObject& total = CartBox->RequireChild("CartTotal");
    total.SetActive(CartTotalCost > 0);
    if (CartTotalCost > 0)
        TextAt(total, "CurrentCartCostText").text = GameManager::formatAmount(CartTotalCost);
}

void ItemController::PurchaseCart() {
    UpdateCart();  // the total of this very moment, not of the last step
    Player& player = *GAMEMANAGER->player;
    // Nothing has been changed yet, so a refusal leaves the tried paints on the cart. Having
    // exactly the total is enough.
    if (player.ribbons < CartTotalCost) {
        if (QuickStoreController* store = QuickStore()) store->OpenNotEnoughRibbonsBox();
        return;
    }
    SwitchToLevelerUI();
    SFXController& sfx = SFXController::Instance(engine());
    if (CartTotalCost <= 0) {
        sfx.PlayMainButtonPressEffect();
    } else {
        sfx.PlayPurchaseEffect();
    }
    player.ribbons -= CartTotalCost;
    CartTotalCost = 0;
    for (const MaterialSlot& slot : MaterialSlots()) {
        const std::optional<std::string>& id = currentConfiguration.*slot.field;
        if (const PurchasableMaterial* material = Find(*slot.list, id.value_or("")))
            material->UnlockPurchasableMaterial(player);
        // The bought look becomes the one that CancelPurchase goes back to. With nothing locked or
        // changed any more, the next UpdateCart closes the box.
        unmodifiedConfiguration.*slot.field = id;
        (*player.configuration).*slot.field = id;
    }
    SaveProfile();
    PopulateBodyMaterialButtons();
}

// SelectConfiguration makes both configurations equal again, which empties the cart.
void ItemController::CancelPurchase() {
    SelectConfiguration(unmodifiedConfiguration);
    SwitchToLevelerUI();
    SFXController::Instance(engine()).PlayCancelEffect();
    UnpurchasedItemsBox->SetActive(false);
}

// Starts one loop per slot, so that the three change side by side rather than in turn.
engine::Routine ItemController::RandomSkins() {
    for (const MaterialSlot& slot : MaterialSlots()) StartRoutine(ShowcaseLoop(slot));
    co_await engine::NextFrame{};
}

// Takes the slot by value: the loop lives on after the list in RandomSkins is gone, and a
// reference would dangle at the first wait.
engine::Routine ItemController::ShowcaseLoop(MaterialSlot slot) {
    while (isRandomSkinning) {
        // On an empty list size() - 1 would wrap round to a huge index. The range includes both
        // ends.
        if (!slot.list->empty()) {
            std::uniform_int_distribution<size_t> pick(0, slot.list->size() - 1);
            ApplyMaterial(slot, (*slot.list)[pick(random_)]->MaterialId);
        }
        co_await engine::WaitSeconds{kShowcaseSeconds};
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

}  // namespace Controller
