/*
 * Drives the planet map through a separate game process: tests send text commands such as click,
 * find and advance, then check the JSON answers. The fixture brings a new process to the
 * PlanetSelect scene before the test body runs, and a derived fixture does the same on a profile
 * where SAND is already unlocked. Game time passes on request through advance, so the tests can
 * look at the map just before and just after a zoom ends. The cases cover the zoom and its card,
 * zooming out, the lock icons and the three texts of the travel button, and the last one starts a
 * second process to read what was saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/DriverProcess.h"
#include "tests/app/EditedProfile.h"

namespace {

const std::string kButtons = "PlanetSelectCanvas/Background/PlanetButtons/";
const std::string kCard = "PlanetSelectCanvas/Background/PlanetInfo/Background/";

// A player who has opened SAND and earned 250 reputation there.
EditedProfile SandOpened() {
    // Each pair is a pattern and its replacement. The second pattern captures the first zero with
    // the whitespace around it and puts it back as $1, so only the second reputation, SAND's,
    // turns into 250.
    return EditedProfile(
        {{"<unlocked_planets>\\s*<string>ICE</string>",
          "<unlocked_planets><string>ICE</string><string>SAND</string>"},
         {"(<planet_reputations>\\s*<int>0</int>\\s*)<int>0</int>", "$1<int>250</int>"}});
}

class PlanetMap : public ::testing::Test {
  protected:
    // With no argument the path is empty. The map is opened only after a second of game time, and
    // a test body starts with no zoom running.
    explicit PlanetMap(std::filesystem::path dataDir = {}) : driver(std::move(dataDir)) {
        driver.Ok("advance 1");
        driver.Ok("goto PlanetSelect");
    }
    // The JSON value converts implicitly, so an answer whose "active" is not a boolean throws and
    // fails the test instead of reading as false.
    bool Active(const std::string& path) { return driver.Ok("find " + path)["active"]; }
    std::string TextOf(const std::string& path) { return driver.Ok("find " + path)["text"]; }
    // Presses a planet's button and waits out the zoom.
    nlohmann::json ZoomOnto(const std::string& planet) {
        // The planet is spelled as in the button's name, "Sand", not as in the profile's id,
        // "SAND".
        driver.Ok("click " + kButtons + planet + "PlanetButton");
        // Two seconds are just past the 1.95 s at which the zoom ends, so the returned map already
        // has its card.
        driver.Ok("advance 2");
        return driver.Ok("planets");
    }
    DriverProcess driver;
};

// The profile's folder is made before the driver that starts on it.
struct SandProfile {
    EditedProfile profile = SandOpened();
};

// Base classes are built in the order they are listed, so the profile exists when its path is
// handed to PlanetMap. As a member it would be built after PlanetMap, too late for the driver.
// Destruction runs the other way round: the driver goes first, then the profile.
class PlanetMapWithSand : private SandProfile, public PlanetMap {
  protected:
    PlanetMapWithSand() : PlanetMap(profile.path()) {}
};

TEST_F(PlanetMap, TheCardAppearsWhenTheZoomHasRunItsCourse) {
    driver.Ok("click " + kButtons + "SandPlanetButton");
    // The buttons that could start another zoom are gone meanwhile.
    EXPECT_FALSE(Active(kButtons + "SandPlanetButton"));
    EXPECT_FALSE(Active("PlanetSelectCanvas/ReturnToMainMenuButton"));

    // 0.65 of the 3 s zoom time is 1.95 s: still zooming at 1.9 s.
    driver.Ok("advance 1.9");
    nlohmann::json map = driver.Ok("planets");
    EXPECT_TRUE(map["zooming"]);
    EXPECT_FALSE(map["cardShown"]);
    // This brings the total to 2.0 s, past the 1.95 s mark.
    driver.Ok("advance 0.1");
    map = driver.Ok("planets");
    EXPECT_FALSE(map["zooming"]);
    EXPECT_TRUE(map["cardShown"]);
    EXPECT_EQ(map["selected"], "SAND");
    // Close to the planet's zoom camera (beside SAND at x = -12, so that the
    // planet stands left of its card), not necessarily on it.
    EXPECT_NEAR(map["cameraPosition"][0].get<double>(), -9.5, 0.1);
    EXPECT_NEAR(map["cameraPosition"][2].get<double>(), -12, 0.1);

    EXPECT_EQ(TextOf(kCard + "PlanetName"), "KHAMSIN");
    EXPECT_EQ(TextOf(kCard + "Properties/GravityText"), "6.2 m/s²");
    EXPECT_EQ(TextOf(kCard + "Properties/TerrainText"), "Rolling dunes over buried ruins");
    EXPECT_EQ(TextOf(kCard + "Properties/AverageVPText"), "4800");
}

TEST_F(PlanetMap, ZoomingOutGivesTheButtonsBackWithTheCameraAtItsStart) {
    // The starting camera is read from the game rather than written down here, so the test holds
    // for other start values too.
    const nlohmann::json start = driver.Ok("planets");
    ZoomOnto("Mars");
    driver.Ok("click PlanetSelectCanvas/ZoomOutButton");
    // Checked before any time passes: the card has to go with the click, not at the end of the
    // zoom back.
    EXPECT_FALSE(Active(kCard + "PlanetName"));
    driver.Ok("advance 2");
    const nlohmann::json back = driver.Ok("planets");
    EXPECT_NEAR(back["cameraPosition"][2].get<double>(), start["cameraPosition"][2].get<double>(),
                0.1);
    EXPECT_NEAR(back["fieldOfView"].get<double>(), start["fieldOfView"].get<double>(), 0.1);
    EXPECT_TRUE(Active(kButtons + "MarsPlanetButton"));
    EXPECT_TRUE(Active("PlanetSelectCanvas/ReturnToMainMenuButton"));
}

TEST_F(PlanetMap, ALockedPlanetCannotBeTravelledTo) {
    EXPECT_EQ(ZoomOnto("Moon")["travelButton"], "LOCKED");
    // The driver must accept this click, as Ok is used for it; the lock shows in the scene and the
    // current planet staying as they were.
    driver.Ok("click " + kCard + "TravelButton");
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetSelect");
    EXPECT_EQ(driver.Ok("profile")["profile"]["currentPlanetId"], "ICE");
}

TEST_F(PlanetMap, ThePlanetThePlayerIsOnOffersAReturnToItsHub) {
    EXPECT_EQ(ZoomOnto("Ice")["travelButton"], "RETURN");
    driver.Ok("click " + kCard + "TravelButton");
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetHub");
    EXPECT_EQ(driver.Ok("profile")["profile"]["currentPlanetId"], "ICE");
}

TEST_F(PlanetMapWithSand, LocksShowOnThePlanetsStillLocked) {
    const nlohmann::json map = driver.Ok("planets");
    EXPECT_EQ(map["planets"]["SAND"], "unlocked");
    EXPECT_EQ(map["planets"]["MOON"], "locked");
    EXPECT_FALSE(Active(kButtons + "IcePlanetButton/LockedIcon"));
    EXPECT_FALSE(Active(kButtons + "SandPlanetButton/LockedIcon"));
    EXPECT_TRUE(Active(kButtons + "MoonPlanetButton/LockedIcon"));
    EXPECT_TRUE(Active(kButtons + "RingPlanetButton/LockedIcon"));
}

TEST_F(PlanetMapWithSand, TravelToAnUnlockedPlanetIsFreeAndSaved) {
    EXPECT_EQ(ZoomOnto("Sand")["travelButton"], "TRAVEL");
    // 250 reputation: the first circle full, the second empty.
    EXPECT_TRUE(Active(kCard + "Reputation/Circles/Circle1/Full"));
    EXPECT_FALSE(Active(kCard + "Reputation/Circles/Circle1/Half"));
    EXPECT_FALSE(Active(kCard + "Reputation/Circles/Circle2/Half"));
    EXPECT_FALSE(Active(kCard + "Reputation/Circles/Circle2/Full"));
    // Read before the click, so that the comparison below shows the journey cost nothing.
    const double coins = driver.Ok("profile")["profile"]["coins"];

    driver.Ok("click " + kCard + "TravelButton");
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetHub");
    EXPECT_EQ(driver.Ok("profile")["profile"]["coins"], coins);
    // The first process has to end before the second starts on the same folder, so SAND can only
    // come from the saved profile and not from the first one's memory.
    driver.Ok("quit");
    driver.Finish();
    DriverProcess again(driver.dataDir());
    again.Ok("advance 1");
    EXPECT_EQ(again.Ok("profile")["profile"]["currentPlanetId"], "SAND");
}

}  // namespace
