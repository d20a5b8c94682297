/*
 * Drives the garage through its buttons: buying, cancelling, selling and re-equipping parts, the
 * notice for too few coins, and profiles with odd contents. Most checks compare three views that
 * must agree: the saved profile, the garage's own answer and the objects on the display cart.
 * Tests that need a special profile edit one before the driver starts, since a running game would
 * not see the change. The others begin with a new player's 100000 coins and first-level parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/DriverProcess.h"
#include "tests/app/EditedProfile.h"
#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"

namespace {

const std::string kLevelers = "GarageCanvas/Background/Levelers/";
const std::string kBoxes = "GarageCanvas/Background/NotificationBoxes/";
const std::string kCoinsNotice = "QuickStoreCanvas/NotificationBoxes/NotEnoughCoinsBox";

// The second level of each part, as the catalogue prices it.
struct SecondLevel {
    // The same part goes by three names: the leveler in the scene, the field in the saved
    // configuration and the tag that groups its objects on the display cart.
    const char* leveler;
    const char* configurationField;
    const char* tag;
    const char* name;
    double cost;
    const char* costText;
    int powerGain;     // over the first level
    const char* part;  // an object the display cart then carries
};
constexpr SecondLevel kSecondLevels[] = {
    {"BodyLeveler", "BodyLevel", "Body", "B12", 20000, "20.0k", 250, "BodyB12(Clone)"},
    {"EngineLeveler", "EngineLevel", "Engine", "E12", 24000, "24.0k", 250, "EngineE12(Clone)"},
    {"TireLeveler", "TireLevel", "Tire", "T12", 16000, "16.0k", 250, "TireRightT12(Clone)"},
    {"AfterBurnerLeveler", "AfterBurnerLevel", "AfterBurner", "AB12", 18000, "18.0k", 250,
     "AfterBurnerAB12(Clone)"},
};
constexpr int kNewCartPower = 3400;  // the four first levels

bool Owns(const nlohmann::json& profile, const std::string& item) {
    const auto& items = profile["unlockedItems"];
    return std::find(items.begin(), items.end(), item) != items.end();
}

// A tag holds a list of objects, so one known object is searched for; for the tires, the right one
// stands for the set.
bool Carries(const nlohmann::json& garage, const SecondLevel& level) {
    const auto& parts = garage["displayCart"][level.tag];
    return std::find(parts.begin(), parts.end(), level.part) != parts.end();
}

class Garage : public ::testing::Test {
  protected:
    // An empty folder makes DriverProcess create its own. A derived fixture passes the folder of a
    // prepared profile instead.
    explicit Garage(std::filesystem::path folder = {}) : driver(std::move(folder)) {
        driver.Ok("advance 1");
        driver.Ok("goto Garage");
        driver.Ok("advance 0.1");
    }

    nlohmann::json Profile() { return driver.Ok("profile")["profile"]; }
    std::string Panel(const SecondLevel& level) {
        return kLevelers + level.leveler + "/Background/";
    }
    // Checks only that the clicks are accepted, not that anything was bought, so the test with too
    // few coins can use it too.
    void Buy(const SecondLevel& level) {
        driver.Ok("click " + Panel(level) + "UpgradeButton");
        driver.Ok("click " + kBoxes + "BuyUpgradeBox/ConfirmBuyButton");
        driver.Ok("advance 0.1");
    }

    DriverProcess driver;
};

TEST_F(Garage, BuyingTheNextLevelOfEachPartChargesItsCostAndPutsItOnTheCart) {
    // Coins and power are running totals, so each pass also checks that earlier purchases still
    // count. From 100000 coins the costs leave 80000, 56000, 40000 and 22000, while power climbs
    // 3650, 3900, 4150 and 4400.
    double coins = Profile()["coins"];
    int power = kNewCartPower;
    for (const SecondLevel& level : kSecondLevels) {
        SCOPED_TRACE(level.name);
        EXPECT_EQ(driver.Ok("find " + Panel(level) + "CostText")["text"], level.costText);
        driver.Ok("click " + Panel(level) + "UpgradeButton");
        EXPECT_EQ(driver.Ok("garage")["box"], "buy");
        driver.Ok("click " + kBoxes + "BuyUpgradeBox/ConfirmBuyButton");
        driver.Ok("advance 0.1");

        const auto profile = Profile();
        coins -= level.cost;
        power += level.powerGain;
        EXPECT_EQ(profile["coins"].get<double>(), coins) << "exactly the catalogue cost";
        EXPECT_TRUE(Owns(profile, level.name));
        // Levels count from zero, so the second level is 1.
        EXPECT_EQ(profile["configuration"][level.configurationField], 1);
        const auto garage = driver.Ok("garage");
        EXPECT_TRUE(Carries(garage, level)) << garage["displayCart"].dump();
        EXPECT_EQ(garage["box"], nullptr);
        EXPECT_EQ(garage["vehiclePower"], power);
        EXPECT_EQ(garage["vehiclePowerText"], std::to_string(power));
    }
    // 3400 + 4 × 250 = 4400: past 3750, the cart now meets group 2.
    EXPECT_EQ(driver.Ok("garage")["vehiclePowerGroup"], 2);
}

TEST_F(Garage, AMouseAndAFingerPressTheGaragesButtonsAsOnScreen) {
    const SecondLevel& engine = kSecondLevels[1];
    // Pressing and releasing are separate commands here, unlike "click", and must open the same
    // box. The finger then confirms what the mouse began.
    driver.Ok("mouse down " + Panel(engine) + "UpgradeButton");
    driver.Ok("mouse up " + Panel(engine) + "UpgradeButton");
    EXPECT_EQ(driver.Ok("garage")["box"], "buy");
    driver.Ok("finger down 0 " + kBoxes + "BuyUpgradeBox/ConfirmBuyButton");
    driver.Ok("finger up 0 " + kBoxes + "BuyUpgradeBox/ConfirmBuyButton");
    EXPECT_TRUE(Owns(Profile(), engine.name));
    EXPECT_EQ(driver.Ok("garage")["box"], nullptr);
}

TEST_F(Garage, CancellingTheBuyBoxChangesNothing) {
    const auto before = Profile();
    driver.Ok("click " + Panel(kSecondLevels[0]) + "UpgradeButton");
    driver.Ok("click " + kBoxes + "BuyUpgradeBox/CancelBuyButton");
    EXPECT_EQ(driver.Ok("garage")["box"], nullptr);
    // The whole profile is compared, so a change to any field would show, not just one to the
    // coins.
    EXPECT_EQ(Profile(), before);
}

TEST_F(Garage, SellingTheEquippedLevelPaysThreeQuartersAndOffersItAgainAtFullPrice) {
    const SecondLevel& body = kSecondLevels[0];
    Buy(body);
    driver.Ok("click " + Panel(body) + "DowngradeButton");
    EXPECT_EQ(driver.Ok("find " + kBoxes + "SellUpgradeBox/Card/MessageText")["text"],
              "SELL THIS UPGRADE FOR\n15.0k");
    driver.Ok("click " + kBoxes + "SellUpgradeBox/ConfirmSellButton");
    driver.Ok("advance 0.1");

    const auto profile = Profile();
    // The upgrade cost 20000 and three quarters of that, 15000, comes back: 95000 coins remain.
    EXPECT_EQ(profile["coins"].get<double>(), 100000 - 20000 + 15000);
    EXPECT_FALSE(Owns(profile, "B12"));
    EXPECT_EQ(profile["configuration"]["BodyLevel"], 0);
    EXPECT_EQ(driver.Ok("find " + Panel(body) + "CostText")["text"], "20.0k");
    // The first level cannot be sold, so its button is disabled once the cart is back on it.
    EXPECT_FALSE(driver.Ok("find " + Panel(body) + "DowngradeButton")["interactable"]);
    EXPECT_EQ(driver.Ok("garage")["displayCart"]["Body"][0], "BodyB11(Clone)");
}

TEST_F(Garage, OwnedLevelsAreEquippedAgainForFreeOnEveryVisit) {
    Buy(kSecondLevels[0]);
    const double coins = Profile()["coins"];
    // Leaving by the garage's own button and coming back makes the garage set up the cart anew;
    // the unchanged coins show that wearing an owned part costs nothing.
    driver.Ok("click GarageCanvas/Background/TopBar/ReturnButton");
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetHub");
    driver.Ok("goto Garage");
    driver.Ok("advance 0.1");
    EXPECT_EQ(Profile()["coins"].get<double>(), coins);
    EXPECT_TRUE(Carries(driver.Ok("garage"), kSecondLevels[0]));
}

class PoorGarage : public Garage {
  protected:
    // Poor is static because it is called before the base class is constructed. The profile is
    // made on the first call and then kept, so tests added to this fixture would share one folder
    // and see each other's changes.
    PoorGarage() : Garage(Poor().path()) {}
    // One coin short of the first body upgrade.
    static const EditedProfile& Poor() {
        static const EditedProfile poor{{{"<coins>[0-9.]+</coins>", "<coins>19999</coins>"}}};
        return poor;
    }
};

TEST_F(PoorGarage, TooFewCoinsOpensTheFundsNoticeAndChangesNothing) {
    const auto before = Profile();
    // The clicks themselves succeed; the refusal shows as the notice opened by the confirm button.
    Buy(kSecondLevels[0]);  // 20000 coins, one short
    EXPECT_EQ(driver.Ok("scene")["quickStoreOpen"], true);
    EXPECT_EQ(driver.Ok("scene")["scene"], "Garage");
    EXPECT_TRUE(driver.Ok("find " + kCoinsNotice)["active"]);
    EXPECT_EQ(driver.Ok("find " + kCoinsNotice + "/Background/TipText")["text"],
              "Tip: sell an upgrade you can spare, or start a fresh career from the settings.");
    EXPECT_EQ(Profile(), before);
    // The part must not stay on the cart as if it had been bought.
    EXPECT_FALSE(Carries(driver.Ok("garage"), kSecondLevels[0]));

    driver.Ok("click " + kCoinsNotice + "/Background/CancelButton");
    EXPECT_EQ(driver.Ok("scene")["quickStoreOpen"], false);
    EXPECT_FALSE(driver.Ok("find " + kCoinsNotice)["active"]);
}

TEST(GarageFundsNotice, TheTipSuggestsAFreshStartOnlyBelowTheCoinsANewCareerBeginsWith) {
    // The rows sit on either side of 100000 coins: 99999.5 is still below it, while exactly 100000
    // is not. Both are less than the 110000 asked, so the notice opens in both cases.
    const struct {
        const char* coins;
        const char* tip;
    } rows[] = {
        {"99999.5",
         "Tip: sell an upgrade you can spare, or start a fresh career from the settings."},
        {"100000", "Tip: sell an upgrade you can spare, or win a few races to fill your wallet."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.coins);
        // Owning the first three body levels, the next one costs 110 000.
        const EditedProfile edited({
            {"<coins>[0-9.]+</coins>", std::string("<coins>") + row.coins + "</coins>"},
            {"<string>RimStandard</string>",
             "<string>RimStandard</string><string>B12</string><string>B13</string>"},
            {"<body_level>0<", "<body_level>2<"},
        });
        DriverProcess driver(edited.path());
        driver.Ok("advance 1");
        driver.Ok("goto Garage");
        driver.Ok("click " + kLevelers + "BodyLeveler/Background/UpgradeButton");
        driver.Ok("click " + kBoxes + "BuyUpgradeBox/ConfirmBuyButton");
        EXPECT_EQ(driver.Ok("find " + kCoinsNotice + "/Background/TipText")["text"], row.tip);
        // The refused purchase leaves the third level, number 2, equipped.
        EXPECT_EQ(driver.Ok("profile")["profile"]["configuration"]["BodyLevel"], 2);
    }
}

TEST(GarageLevelers, ALevelerOffersTheFirstLevelStillForSaleAndNothingPastTheTop) {
    // Adds items after the standard rim in the owned list and sets the equipped body level
    // separately, so a profile can own more than it wears.
    const auto owning = [](const std::string& items, int bodyLevel) {
        return std::vector<EditedProfile::Edit>{
            {"<string>RimStandard</string>", "<string>RimStandard</string>" + items},
            {"<body_level>0<", "<body_level>" + std::to_string(bodyLevel) + "<"}};
    };
    // Eight items, which with B11 make nine levels, numbered 0 to 8.
    const std::string b12to33 =
        "<string>B12</string><string>B13</string><string>B21</string><string>B22</string>"
        "<string>B23</string><string>B31</string><string>B32</string><string>B33</string>";
    const struct {
        const char* why;
        std::vector<EditedProfile::Edit> edits;
        int equipped;       // body level the garage shows
        bool canUpgrade;    // and whether it offers one more
        const char* price;  // of that one
    } rows[] = {
        {"owned levels above the equipped one are worn, free",
         owning("<string>B12</string><string>B13</string>", 0), 2, true, "110.0k"},
        {"at the top there is nothing more to buy", owning(b12to33, 8), 8, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const EditedProfile edited(row.edits);
        DriverProcess driver(edited.path());
        driver.Ok("advance 1");
        driver.Ok("goto Garage");
        const std::string panel = kLevelers + "BodyLeveler/Background/";
        EXPECT_EQ(driver.Ok("garage")["currentConfiguration"]["BodyLevel"], row.equipped);
        // Moving up to the owned level must not charge for it.
        EXPECT_EQ(driver.Ok("profile")["profile"]["coins"], 100000);
        EXPECT_EQ(driver.Ok("find " + panel + "UpgradeButton")["interactable"], row.canUpgrade);
        EXPECT_EQ(driver.Ok("find " + panel + "CostText")["active"], row.canUpgrade);
        EXPECT_EQ(driver.Ok("find " + panel + "CoinSprite")["active"], row.canUpgrade);
        // At the top there is no price to compare; the checks above already require the price and
        // its coin to be hidden.
        if (row.price) {
            EXPECT_EQ(driver.Ok("find " + panel + "CostText")["text"], row.price);
        }
        EXPECT_TRUE(driver.Ok("find " + panel + "DowngradeButton")["interactable"]);
    }
}

TEST(GarageRestart, EveryPurchaseIsKeptAfterTheGameRestarts) {
    test_support::TempFolder folder("garage");
    // Declared outside the block so that it outlasts the first process and can be compared with
    // what the second one loads.
    nlohmann::json bought;
    {
        DriverProcess driver(folder.path());
        driver.Ok("advance 1");
        driver.Ok("goto Garage");
        for (const SecondLevel& level : kSecondLevels) {
            driver.Ok("click " + kLevelers + level.leveler + "/Background/UpgradeButton");
            driver.Ok("click " + kBoxes + "BuyUpgradeBox/ConfirmBuyButton");
        }
        bought = driver.Ok("profile")["profile"];
        // Killed, not quit: each purchase must already be on the disk.
    }
    DriverProcess again(folder.path());
    again.Ok("advance 1");
    // Equality of the whole profile covers coins, owned items and configuration together. The
    // garage is opened afterwards to see that the cart is built from them.
    EXPECT_EQ(again.Ok("profile")["profile"], bought);
    again.Ok("goto Garage");
    const auto garage = again.Ok("garage");
    for (const SecondLevel& level : kSecondLevels)
        EXPECT_TRUE(Carries(garage, level)) << level.name;
}

TEST(GarageBadProfile, UnknownItemsTooHighLevelsAndUnknownPaintsStillOpenTheGarage) {
    // Each edit breaks one thing: an unknown item, body level 12 where 8 is the highest, an engine
    // level of 9, and two unknown paints.
    const EditedProfile edited({
        {"<string>RimStandard</string>", "<string>RimStandard</string><string>X99</string>"},
        {"<body_level>0<", "<body_level>12<"},
        {"<engine_level>0<", "<engine_level>9<"},
        {"<main_texture>MainBodyStandard<", "<main_texture>MainBodyPlaid<"},
        {"<rim_texture>RimStandard<", "<rim_texture>RimNowhere<"},
    });
    DriverProcess driver(edited.path());
    driver.Ok("advance 1");
    driver.Ok("goto Garage");
    driver.Ok("advance 0.1");
    const auto garage = driver.Ok("garage");
    // A level that is too high falls back to the first one, not to the highest: 12 becomes 0, and
    // the cart carries B11.
    EXPECT_EQ(garage["currentConfiguration"]["BodyLevel"], 0);
    EXPECT_EQ(garage["currentConfiguration"]["EngineLevel"], 0);
    EXPECT_EQ(garage["currentConfiguration"]["MainBodyMaterialId"], "MainBodyStandard");
    EXPECT_EQ(garage["currentConfiguration"]["RimMaterialId"], "RimStandard");
    EXPECT_EQ(garage["displayCart"]["Body"][0], "BodyB11(Clone)");
    // The corrected values must be in the player's profile too, not just in what the garage
    // displays.
    EXPECT_EQ(driver.Ok("profile")["profile"]["configuration"], garage["currentConfiguration"]);
    EXPECT_EQ(driver.Ok("profile")["profile"]["coins"], 100000) << "nothing was bought";
}

}  // namespace
