// The garage's canvas: the top bar, the four levelers, the paint shop and
// the confirmation boxes, with every name the garage looks up.
#include "content/scenes/GarageUi.h"

#include "content/scenes/SceneKit.h"

namespace content {

namespace {
using engine::Color;

// The accents carry a meaning across the canvas: gold for coins, kRibbon for ribbons and the paint
// shop, and kSell for selling and for leaving without the unpaid paint.
constexpr Color kGold{0.98f, 0.78f, 0.2f, 1};
constexpr Color kRibbon{0.85f, 0.2f, 0.45f, 1};
constexpr Color kSell{0.75f, 0.3f, 0.2f, 1};

// The bar lies flush with the top of the screen, since half its height of 110 is the offset of 55.
// The way back is placed from its left edge, the money around its middle and the vehicle power
// from its right edge, so the outer two keep their margins on wider screens.
void BuildTopBar(engine::GameObject& background) {
    engine::GameObject& bar = MakePanel(
        background, "TopBar", {.anchorY = 1, .y = -55, .width = 1920, .height = 110}, kPanel);
    SpanWidth(bar);
    Shade(bar);
    MakeButton(bar, "ReturnButton", "BACK", {.anchorX = 0, .x = 130, .width = 200, .height = 76},
               kQuiet);
    // Everything inside is measured from this group's left edge. The coin covers 15 to 65 and its
    // amount 70 to 270, the ribbon starts at 333, and the small labels fill the bar's lowest 30
    // units.
    engine::GameObject& money = MakeGroup(
        bar, "PlayerCoinsAndRibbons", {.anchorX = 0.5f, .x = -120, .width = 700, .height = 110});
    SetPicture(
        MakePanel(money, "CoinIcon", {.anchorX = 0, .x = 40, .width = 50, .height = 50}, kGold),
        "Ui/Coin");
    MakeText(money, "PlayerCoinsText", "0", {.anchorX = 0, .x = 170, .width = 200, .height = 70},
             52);
    MakeText(money, "CoinsLabel", "CRYPTOCOINS",
             {.anchorX = 0, .x = 170, .y = -40, .width = 220, .height = 30}, 20);
    SetPicture(MakePanel(money, "RibbonIcon", {.anchorX = 0, .x = 360, .width = 54, .height = 54},
                         kRibbon),
               "Ui/Ribbon");
    MakeText(money, "PlayerRibbonsText", "0", {.anchorX = 0, .x = 480, .width = 200, .height = 70},
             52);
    MakeText(money, "RibbonsLabel", "RIBBONS",
             {.anchorX = 0, .x = 480, .y = -40, .width = 200, .height = 30}, 20);
    engine::GameObject& power =
        MakeGroup(bar, "VehiclePower", {.anchorX = 1, .x = -220, .width = 380, .height = 110});
    MakeText(power, "VehiclePowerLabel", "VEHICLE POWER", {.y = 28, .width = 380, .height = 36},
             24);
    MakeText(power, "VehiclePowerText", "0", {.y = -12, .width = 380, .height = 60}, 50);
}

// Builds one upgrade row: title, level and SELL on the left, UPGRADE and its price on the right.
// The four rows use the same child names, so a lookup has to start from the leveler's own name.
// Parts are placed from the panel's edges: title, level and SELL all begin 20 units from the left.
void BuildLeveler(engine::GameObject& levelers, const char* name, const char* title, float y) {
    engine::GameObject& leveler = MakeGroup(
        levelers, name, {.anchorX = 0.5f, .anchorY = 0.5f, .y = y, .width = 600, .height = 170});
    engine::GameObject& panel =
        MakePanel(leveler, "Background", {.width = 600, .height = 170}, kPanel);
    Shade(panel);
    MakeText(panel, "Title", title,
             {.anchorX = 0, .anchorY = 1, .x = 200, .y = -32, .width = 360, .height = 50}, 40);
    MakeText(panel, "LevelText", "LEVEL 1 OF 9",
             {.anchorX = 0, .anchorY = 1, .x = 200, .y = -72, .width = 360, .height = 30}, 24);
    LabelOf(MakeButton(panel, "DowngradeButton", "SELL",
                       {.anchorX = 0, .anchorY = 0, .x = 100, .y = 42, .width = 160, .height = 60},
                       kSell))
        .fontSize = 34;
    LabelOf(MakeButton(
                panel, "UpgradeButton", "UPGRADE",
                {.anchorX = 1, .anchorY = 0.5f, .x = -130, .y = -30, .width = 240, .height = 76}))
        .fontSize = 34;
    // The coin and the price share the height 42 so that they read as one line over UPGRADE. The
    // coin ends 188 from the right edge and the price box begins at 165.
    SetPicture(
        MakePanel(panel, "CoinSprite",
                  {.anchorX = 1, .anchorY = 0.5f, .x = -205, .y = 42, .width = 34, .height = 34},
                  kGold),
        "Ui/Coin");
    MakeText(panel, "CostText", "0",
             {.anchorX = 1, .anchorY = 0.5f, .x = -90, .y = 42, .width = 150, .height = 44}, 34);
}

// The group is centred 340 from the left edge, like the shade that BuildGarageCanvas puts behind
// it, so the two have to move together.
void BuildLevelers(engine::GameObject& background) {
    engine::GameObject& levelers =
        MakeGroup(background, "Levelers",
                  {.anchorX = 0, .anchorY = 0.5f, .x = 340, .y = -50, .width = 620, .height = 900});
    // The rows step down by 185 and are 170 high, which leaves 15 between them. The last one ends
    // at -295 and the paint shop button starts at -320.
    BuildLeveler(levelers, "BodyLeveler", "BODY", 345);
    BuildLeveler(levelers, "EngineLeveler", "ENGINE", 160);
    BuildLeveler(levelers, "TireLeveler", "TIRES", -25);
    BuildLeveler(levelers, "AfterBurnerLeveler", "AFTERBURNER", -210);
    // The name is used again for the swatch template and for the press area inside each swatch, so
    // tell them apart by their parents.
    MakeButton(levelers, "BodyMaterialButton", "PAINT SHOP",
               {.y = -365, .width = 600, .height = 90}, kRibbon);
}

// Three rows of swatches show at once, the tabs and the way back under them.
void BuildMaterialPanel(engine::GameObject& background) {
    // On a canvas 1080 high the shop covers heights 10 to 970, and its top meets the lower edge of
    // the top bar, which is 110 high.
    engine::GameObject& shop =
        MakePanel(background, "BodyMaterialUI",
                  {.anchorX = 1, .anchorY = 0.5f, .x = -350, .y = -50, .width = 660, .height = 960},
                  {0.06f, 0.07f, 0.12f, 0.94f});
    Shade(shop);
    // The tabs stand 160 apart from 90: 15 to 165, 175 to 325 and 335 to 485. DONE is placed from
    // the right edge and covers 505 to 645 of the 660, so a fourth tab would not fit.
    const float tabY = 65;
    float tabX = 90;
    // The first entry spells out std::pair because it sets the type for the whole list; the two
    // plain braces after it are converted to that type and cannot set it themselves.
    for (const auto& [name, label] :
         {std::pair{"Body1Button", "PAINT"}, {"Body2Button", "TRIM"}, {"RimsButton", "RIMS"}}) {
        LabelOf(MakeButton(
                    shop, name, label,
                    {.anchorX = 0, .anchorY = 0, .x = tabX, .y = tabY, .width = 150, .height = 70},
                    kQuiet))
            .fontSize = 32;
        tabX += 160;
    }
    LabelOf(
        MakeButton(shop, "LevelerButton", "DONE",
                   {.anchorX = 1, .anchorY = 0, .x = -85, .y = tabY, .width = 140, .height = 70},
                   {0.15f, 0.45f, 0.85f, 1}))
        .fontSize = 32;
    // Covers the shop from 10 below its top down to 120 above its bottom, while the tabs reach up
    // to 100. Its height of 830 takes three swatches of 250 with 80 left for gaps.
    engine::GameObject& frame =
        MakeGroup(shop, "Background", {.anchorY = 1, .y = -425, .width = 620, .height = 830});
    engine::GameObject& viewport = MakeGroup(frame, "Viewport", {.width = 620, .height = 830});
    // Content has no size and sits on the viewport's top left corner, so offsets inside it count
    // from that corner whatever anchor a child has, and going down means a negative y.
    engine::GameObject& content =
        MakeGroup(viewport, "Content", {.anchorX = 0, .anchorY = 1, .width = 0, .height = 0});
    MakeGroup(content, "BodyMaterialPlaceholderPlaceholder",
              {.anchorX = 0, .anchorY = 0, .x = 0, .y = -20});
    MakeGroup(content, "BodyMaterialPlaceholder", {.anchorX = 0, .anchorY = 0, .x = 0, .y = -20});
    // Both headings are centred at 310, the middle of the viewport's 620.
    MakeText(content, "SecondaryBodyLabel", "TRIM",
             {.anchorX = 0, .anchorY = 0, .x = 310, .width = 600, .height = 50}, 34);
    MakeText(content, "RimLabel", "RIMS",
             {.anchorX = 0, .anchorY = 0, .x = 310, .width = 600, .height = 50}, 34);
}

// A box in the middle of the screen over a shade that keeps the garage's
// buttons from being pressed through it.
engine::GameObject& MakeBox(engine::GameObject& boxes, std::string name, std::string message,
                            Color accent) {
    engine::GameObject& card =
        MakeDialog(boxes, std::move(name), "Card", {.width = 900, .height = 420}, accent);
    MakeText(card, "MessageText", std::move(message), {.y = 70, .width = 840, .height = 200}, 36);
    // MakeDialog returns the card, but callers get the box around it. AddChoice therefore hangs
    // the buttons beside the card, after it, and they are drawn over it. Hiding the returned box
    // takes the card and the buttons along.
    return *card.parent();
}

// Adds one answer to a box. At x of -190 and 190 the buttons cover -350 to -30 and 30 to 350,
// inside the card's 900. They reach up to -62, clear of the message, which ends at -30.
void AddChoice(engine::GameObject& box, std::string name, std::string label, float x, Color color) {
    LabelOf(MakeButton(box, std::move(name), std::move(label),
                       {.x = x, .y = -110, .width = 320, .height = 96}, color))
        .fontSize = 34;
}

// Makes three questions and the paint shop's running total. Each question has its way forward on
// the right and its way back on the left.
void BuildBoxes(engine::GameObject& background) {
    engine::GameObject& boxes = background.AddChild("NotificationBoxes");
    engine::GameObject& buy = MakeBox(boxes, "BuyUpgradeBox", "PURCHASE THIS UPGRADE?", kGold);
    AddChoice(buy, "ConfirmBuyButton", "BUY", 190, {0.15f, 0.6f, 0.3f, 1});
    AddChoice(buy, "CancelBuyButton", "NOT NOW", -190, kQuiet);
    engine::GameObject& sell = MakeBox(boxes, "SellUpgradeBox", "SELL THIS UPGRADE?", kSell);
    AddChoice(sell, "ConfirmSellButton", "SELL", 190, kSell);
    AddChoice(sell, "CancelSellButton", "KEEP IT", -190, kQuiet);
    engine::GameObject& unpaid =
        MakeBox(boxes, "UnpurchasedItemsBox",
                "You are wearing paint you have not paid for.\nLeave and take it off?", kRibbon);
    AddChoice(unpaid, "ContinueConfiguringButton", "KEEP SHOPPING", -190, kQuiet);
    // Despite its name this is the answer that leaves the garage, and ContinueConfiguringButton is
    // the one that stays.
    AddChoice(unpaid, "CancelChangesButton", "LEAVE", 190, kSell);

    // The cart box sits low, left of the paint shop, under the cart.
    engine::GameObject& cart = MakePanel(
        boxes, "CartBox",
        {.anchorX = 1, .anchorY = 0, .x = -1030, .y = 80, .width = 660, .height = 130}, kPanel);
    Shade(cart);
    // The total covers 20 to 280 of the box's 660, PAY 325 to 495 and UNDO 505 to 655.
    engine::GameObject& total =
        MakeGroup(cart, "CartTotal", {.anchorX = 0, .x = 150, .width = 260, .height = 120});
    MakeText(total, "TotalLabel", "TOTAL", {.y = 30, .width = 260, .height = 40}, 26);
    SetPicture(
        MakePanel(total, "RibbonIcon", {.x = -80, .y = -22, .width = 44, .height = 44}, kRibbon),
        "Ui/Ribbon");
    MakeText(total, "CurrentCartCostText", "0", {.x = 20, .y = -22, .width = 160, .height = 56},
             44);
    MakeButton(cart, "ConfirmPurchaseButton", "PAY",
               {.anchorX = 1, .x = -250, .width = 170, .height = 80}, {0.15f, 0.6f, 0.3f, 1});
    LabelOf(MakeButton(cart, "CancelPurchaseButton", "UNDO",
                       {.anchorX = 1, .x = -80, .width = 150, .height = 80}, kQuiet))
        .fontSize = 34;
}
// One swatch of the paint shop, placed by the garage from its top-left
// corner. The press area lies over the whole swatch, drawn last.
void BuildMaterialButton(engine::GameObject& root) {
    // The layout is set by hand because the root object is passed in ready made, not created by
    // MakePanel. With y upward, a pivot of 0 and 1 is the top left corner, so x and y name that
    // corner and not the middle.
    root.AddComponent<engine::Widget>().layout = {.anchorMinX = 0,
                                                  .anchorMinY = 0,
                                                  .anchorMaxX = 0,
                                                  .anchorMaxY = 0,
                                                  .width = 180,
                                                  .height = 250,
                                                  .pivotX = 0,
                                                  .pivotY = 1};
    MakePanel(root, "Frame", {.width = 180, .height = 250}, {0.14f, 0.15f, 0.22f, 1});
    const Rect swatch{.anchorY = 1, .y = -90, .width = 150, .height = 150};
    MakePanel(root, "ItemIcon", swatch);
    // Fills the same place as ItemIcon and is made after it, so it covers the icon where both
    // show.
    MakePanel(root, "Plane", swatch);
    SetPicture(MakePanel(root, "RibbonSprite",
                         {.anchorY = 0, .x = -45, .y = 45, .width = 34, .height = 34}, kRibbon),
               "Ui/Ribbon");
    MakeText(root, "CostText", "0", {.anchorY = 0, .x = 15, .y = 45, .width = 110, .height = 40},
             30);
    // With an alpha of 0 and an empty label the button adds nothing to the picture, yet the whole
    // 180 by 250 takes the press.
    MakeButton(root, "BodyMaterialButton", "", {.width = 180, .height = 250}, {1, 1, 1, 0});
}
}  // namespace

// Ties the swatch's builder to the name it is asked for by, so this has to run before the first
// swatch is made.
void RegisterGarageTemplates(engine::Engine& engine) {
    engine.RegisterTemplate("BodyMaterialButton", BuildMaterialButton);
}

// Builds the garage's canvas back to front: the shade, the top bar, the levelers, the paint shop,
// then the boxes. BuildGarageScene calls it before it adds the ItemController, so the named
// objects are there by then.
void BuildGarageCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "GarageCanvas");
    engine::GameObject& background = canvas.AddChild("Background");
    // The shade behind the levelers runs from the top of the screen to the
    // bottom whatever its shape.
    SpanHeight(MakePanel(background, "BackgroundPicture",
                         {.anchorX = 0, .anchorY = 0.5f, .x = 340, .width = 680, .height = 1080},
                         {0.03f, 0.04f, 0.08f, 0.45f}));
    BuildTopBar(background);
    BuildLevelers(background);
    BuildMaterialPanel(background);
    // The boxes come after the other parts so that a question and its shade lie over them.
    BuildBoxes(background);
    // Runs last, when the canvas has all the buttons built here.
    ShadeButtons(canvas);
}

}  // namespace content
