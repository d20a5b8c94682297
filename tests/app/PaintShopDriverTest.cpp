/*
 * Plays through visits to the garage's paint shop: trying paints on, paying for them, undoing them
 * and leaving without paying. The garage state holds the configuration being worn and the
 * unmodified one to fall back on, while the profile holds what is saved and owned, and the tests
 * compare these to see when a choice becomes permanent. Each visit starts with the paint shop
 * already open, and amounts are worked out from a new profile's 750 ribbons unless the profile was
 * edited.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/app/DriverProcess.h"
#include "tests/app/EditedProfile.h"

namespace {

const std::string kBackground = "GarageCanvas/Background/";
const std::string kShop = kBackground + "BodyMaterialUI/";
const std::string kSwatches = kShop + "Background/Viewport/Content/";
const std::string kBoxes = kBackground + "NotificationBoxes/";
const std::string kNotices = "QuickStoreCanvas/NotificationBoxes/";

// Looks for the exact item id among the profile's unlocked items.
bool Owns(const nlohmann::json& profile, const std::string& item) {
    const auto& items = profile["unlockedItems"];
    return std::find(items.begin(), items.end(), item) != items.end();
}

// A visit to the paint shop of a profile's garage.
class PaintShop : public ::testing::Test {
  protected:
    explicit PaintShop(std::filesystem::path folder = {}) : driver(std::move(folder)) {
        driver.Ok("advance 1");
        driver.Ok("goto Garage");
        driver.Ok("click " + kBackground + "Levelers/BodyMaterialButton");
    }

    nlohmann::json Profile() { return driver.Ok("profile")["profile"]; }
    nlohmann::json Garage() { return driver.Ok("garage"); }
    // Presses a swatch, scrolling to its section first.
    void Choose(const std::string& tab, const std::string& materialId) {
        // The tab press has to come first, because it brings the swatch into the viewport where it
        // can be clicked.
        driver.Ok("click " + kShop + tab);
        driver.Ok("click " + kSwatches + materialId + "/BodyMaterialButton");
        driver.Ok("advance 0.05");
    }
    // A crimson body (100 ribbons) and red rims (120).
    void TryOnCrimsonAndRed() {
        Choose("Body1Button", "MainBodyCrimson");
        Choose("RimsButton", "RimRed");
    }

    DriverProcess driver;
};

// Crimson at 100 and red at 120 make a cart of 220, and paying leaves 530 of the 750 ribbons.
// Until then only the current configuration changes. The payment then unlocks both paints, writes
// them to the profile and makes the worn configuration the unmodified one.
TEST_F(PaintShop, TriedOnPaintsAreTotalledAndPayingInRibbonsMakesThemThePlayers) {
    const auto before = Profile();
    TryOnCrimsonAndRed();
    auto garage = Garage();
    EXPECT_EQ(garage["cartTotalCost"], 220);
    EXPECT_EQ(garage["box"], "cart");
    EXPECT_EQ(garage["currentConfiguration"]["MainBodyMaterialId"], "MainBodyCrimson");
    EXPECT_EQ(garage["unmodifiedConfiguration"]["MainBodyMaterialId"], "MainBodyStandard");
    EXPECT_EQ(driver.Ok("find " + kBoxes + "CartBox/CartTotal/CurrentCartCostText")["text"], "220");
    EXPECT_EQ(Profile(), before) << "trying on costs and commits nothing";

    driver.Ok("click " + kBoxes + "CartBox/ConfirmPurchaseButton");
    driver.Ok("advance 0.05");
    const auto profile = Profile();
    EXPECT_EQ(profile["ribbons"], 750 - 220);
    EXPECT_TRUE(Owns(profile, "MainBodyCrimson"));
    EXPECT_TRUE(Owns(profile, "RimRed"));
    EXPECT_EQ(profile["configuration"]["MainBodyMaterialId"], "MainBodyCrimson");
    EXPECT_EQ(profile["configuration"]["RimMaterialId"], "RimRed");
    garage = Garage();
    EXPECT_EQ(garage["cartTotalCost"], 0);
    EXPECT_EQ(garage["box"], nullptr);
    EXPECT_EQ(garage["panel"], "levelers");
    EXPECT_EQ(garage["unmodifiedConfiguration"], garage["currentConfiguration"]);
    // Paying went back to the levelers panel, so the shop has to be opened again to see the
    // swatches.
    driver.Ok("click " + kBackground + "Levelers/BodyMaterialButton");
    driver.Ok("click " + kShop + "RimsButton");
    EXPECT_FALSE(driver.Ok("find " + kSwatches + "RimRed/CostText")["active"]) << "now owned";
    // A paint that was not bought still shows its price, so the hidden one above is due to
    // ownership.
    EXPECT_TRUE(driver.Ok("find " + kSwatches + "RimGold/CostText")["active"]);
}

// Only the ids listed here are checked, so a new swatch has to be added to its section by hand.
TEST_F(PaintShop, EverySwatchShowsInTheViewportWhenItsTabIsPressed) {
    const struct {
        const char* tab;
        std::vector<std::string> swatches;
    } sections[] = {
        {"Body1Button",
         {"MainBodyStandard", "MainBodyCrimson", "MainBodyCobalt", "MainBodyEmerald",
          "MainBodySunburst", "MainBodyMidnight", "MainBodyChrome"}},
        {"Body2Button",
         {"SecondaryBodyStandard", "SecondaryBodyGraphite", "SecondaryBodyIvory",
          "SecondaryBodyTeal", "SecondaryBodyMagenta", "SecondaryBodyGold"}},
        {"RimsButton", {"RimStandard", "RimBlack", "RimRed", "RimChrome", "RimGold"}},
    };
    for (const auto& section : sections) {
        driver.Ok("click " + kShop + section.tab);
        for (const std::string& id : section.swatches) {
            EXPECT_TRUE(driver.Ok("find " + kSwatches + id + "/BodyMaterialButton")["active"])
                << section.tab << " " << id;
        }
    }
}

// The return button is held back while the cart has unpaid paints. Continuing keeps the 220 in the
// cart, and cancelling the changes goes on to the hub with the standard paints back on and no
// ribbons spent.
TEST_F(PaintShop, LeavingWithUnpaidPaintsAsksFirstAndLeavingTakesThemOff) {
    TryOnCrimsonAndRed();
    driver.Ok("click " + kBackground + "TopBar/ReturnButton");
    EXPECT_EQ(Garage()["box"], "unpurchasedItems");
    EXPECT_EQ(driver.Ok("scene")["scene"], "Garage");

    driver.Ok("click " + kBoxes + "UnpurchasedItemsBox/ContinueConfiguringButton");
    EXPECT_EQ(Garage()["cartTotalCost"], 220) << "still shopping, still wearing them";
    driver.Ok("click " + kBackground + "TopBar/ReturnButton");
    driver.Ok("click " + kBoxes + "UnpurchasedItemsBox/CancelChangesButton");
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetHub");
    const auto garage = Garage();
    EXPECT_EQ(garage["currentConfiguration"]["MainBodyMaterialId"], "MainBodyStandard");
    EXPECT_EQ(garage["currentConfiguration"]["RimMaterialId"], "RimStandard");
    EXPECT_EQ(Profile()["ribbons"], 750);
    EXPECT_FALSE(Owns(Profile(), "MainBodyCrimson"));
}

TEST_F(PaintShop, AnOwnedPaintGoesIntoTheProfileAtOnceAndUndoOnlyTakesItOffTheCart) {
    Choose("Body1Button", "MainBodyCrimson");
    driver.Ok("click " + kBoxes + "CartBox/ConfirmPurchaseButton");
    driver.Ok("click " + kBackground + "Levelers/BodyMaterialButton");
    // Nothing is owed for an owned paint, so it is saved without a purchase, yet the cart box
    // still opens to offer the undo.
    Choose("Body1Button", "MainBodyStandard");  // owned, not the committed one
    EXPECT_EQ(Garage()["box"], "cart");
    EXPECT_FALSE(driver.Ok("find " + kBoxes + "CartBox/CartTotal")["active"]) << "nothing to pay";
    EXPECT_EQ(Profile()["configuration"]["MainBodyMaterialId"], "MainBodyStandard");

    // The undo puts crimson, the last paid paint, back on the cart but leaves the profile at
    // standard, so the worn and the saved paint differ from here on.
    driver.Ok("click " + kBoxes + "CartBox/CancelPurchaseButton");
    EXPECT_EQ(Garage()["currentConfiguration"]["MainBodyMaterialId"], "MainBodyCrimson");
    EXPECT_EQ(Profile()["configuration"]["MainBodyMaterialId"], "MainBodyStandard");
}

TEST_F(PaintShop, TheShowcaseDressesTheCartAtRandomUntilItIsSwitchedOff) {
    driver.Ok("garage showcase on");
    std::set<std::string> bodies, rims;
    // Twenty steps of 0.2 s watch the showcase for 4 s. Random picks may repeat, so the test asks
    // for no more than two different paints of each kind.
    for (int i = 0; i < 20; ++i) {
        driver.Ok("advance 0.2");
        const auto shown = Garage()["currentConfiguration"];
        bodies.insert(shown["MainBodyMaterialId"].get<std::string>());
        rims.insert(shown["RimMaterialId"].get<std::string>());
    }
    EXPECT_GT(bodies.size(), 1u);
    EXPECT_GT(rims.size(), 1u);
    driver.Ok("garage showcase off");
    // Gives a change already under way time to finish before the snapshot is taken.
    driver.Ok("advance 0.5");
    const auto stopped = Garage()["currentConfiguration"];
    driver.Ok("advance 1");
    EXPECT_EQ(Garage()["currentConfiguration"], stopped);
}

class PoorPaintShop : public PaintShop {
  protected:
    // Poor() is static because it runs while the base class is being built, before this object's
    // own part exists.
    PoorPaintShop() : PaintShop(Poor().path()) {}
    // 50 ribbons and one coin short of the first body upgrade.
    static const EditedProfile& Poor() {
        // Made on first use and kept until the program ends, so every test of this fixture would
        // share one folder and whatever earlier tests saved in it.
        static const EditedProfile poor{{{"<ribbons>[0-9]+</ribbons>", "<ribbons>50</ribbons>"},
                                         {"<coins>[0-9.]+</coins>", "<coins>19999</coins>"}}};
        return poor;
    }
};

// Crimson costs 100 and the profile has 50, so the purchase is refused, the store opens with its
// notice, and the paint stays in the cart. The coins are short by one as well: 19999 against an
// upgrade of 20000. The second notice must replace the first, not join it.
TEST_F(PoorPaintShop, TooFewRibbonsOpenTheirNoticeAndACoinsNoticeReplacesIt) {
    Choose("Body1Button", "MainBodyCrimson");
    driver.Ok("click " + kBoxes + "CartBox/ConfirmPurchaseButton");
    EXPECT_EQ(driver.Ok("scene")["quickStoreOpen"], true);
    EXPECT_TRUE(driver.Ok("find " + kNotices + "NotEnoughRibbonsBox")["active"]);
    EXPECT_EQ(Profile()["ribbons"], 50);
    EXPECT_FALSE(Owns(Profile(), "MainBodyCrimson"));
    EXPECT_EQ(Garage()["cartTotalCost"], 100) << "still worn, still owed";

    // The garage under the overlay asks for coins it does not have either.
    driver.Ok("click " + kBackground + "BodyMaterialUI/LevelerButton");
    driver.Ok("click " + kBackground + "Levelers/BodyLeveler/Background/UpgradeButton");
    driver.Ok("click " + kBoxes + "BuyUpgradeBox/ConfirmBuyButton");
    EXPECT_TRUE(driver.Ok("find " + kNotices + "NotEnoughCoinsBox")["active"]);
    EXPECT_FALSE(driver.Ok("find " + kNotices + "NotEnoughRibbonsBox")["active"]);
}

}  // namespace
