// What the race sounds like as the player drives, through the real
// gravcart-driver: the engine's note, the tires on the planet's ground, and
// a quiet result screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/DriverProcess.h"

namespace {

constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";
constexpr const char* kSources = "SFXController/AudioSources/";

struct Source {
    float volume = 0, pitch = 0;
    bool playing = false;
};

class RaceSound : public ::testing::Test {
  protected:
    RaceSound() { driver.Ok("advance 1"); }

    // A race alone on ICE1, run to "GO".
    void StartRace() {
        driver.Ok("start-race ICE1");
        driver.Ok("advance 2.1");
        driver.Ok("click " + std::string(kStartButton));
        driver.Ok("advance 3.1");
    }
    Source Find(const std::string& path) {
        nlohmann::json j = driver.Ok("find " + std::string(kSources) + path);
        return {j["volume"], j["pitch"], j["playing"]};
    }
    // The bright layer's share of the engine's tone.
    double Brightness() {
        const Source dark = Find("Racing/EngineToneLoop");
        const Source bright = Find("Racing/EngineToneBrightLoop");
        return bright.volume / (dark.volume + bright.volume);
    }

    DriverProcess driver;
};

TEST_F(RaceSound, TheEnginesNoteClimbsWithTheSpeedAndDarkensOffTheAccelerator) {
    StartRace();
    const Source idle = Find("Racing/EngineToneLoop");
    ASSERT_TRUE(idle.playing);
    ASSERT_TRUE(Find("Racing/EngineToneBrightLoop").playing);

    driver.Ok("key down X");
    float pitch = idle.pitch, speed = 0;
    for (int second = 1; second <= 5; ++second) {
        driver.Ok("advance 1");
        const float nowSpeed = driver.Ok("cart")["speed"];
        const Source tone = Find("Racing/EngineToneLoop");
        ASSERT_GT(nowSpeed, speed) << "the cart speeds up";
        EXPECT_GT(tone.pitch, pitch) << "after " << second << " s at " << nowSpeed;
        EXPECT_FLOAT_EQ(Find("Racing/EngineToneBrightLoop").pitch, tone.pitch);
        pitch = tone.pitch;
        speed = nowSpeed;
    }
    EXPECT_GT(pitch / idle.pitch, 1.8) << "a note that climbs, not a hiss";

    // Off the accelerator the engine has less to do: its timbre darkens.
    const double pulling = Brightness();
    driver.Ok("key up X");
    driver.Ok("advance 0.5");
    EXPECT_LT(Brightness(), pulling - 0.1);
}

TEST_F(RaceSound, TheTiresRollOnThePlanetsGroundAndSquealUnderHardBraking) {
    StartRace();
    driver.Ok("key down X");
    driver.Ok("advance 1.5");
    const Source slow = Find("Racing/SurfaceIceLoop");
    driver.Ok("advance 3");
    const Source fast = Find("Racing/SurfaceIceLoop");
    EXPECT_TRUE(fast.playing);
    EXPECT_GT(fast.volume, slow.volume);
    EXPECT_GT(fast.pitch, slow.pitch);
    for (const char* elsewhere : {"Sand", "Moon", "Poison", "Mars", "Ring"}) {
        EXPECT_FALSE(Find(std::string("Racing/Surface") + elsewhere + "Loop").playing)
            << elsewhere << " is another planet's ground";
    }
    EXPECT_FLOAT_EQ(Find("Racing/TireSkidLoop").volume, 0) << "driving keeps its grip";

    driver.Ok("key up X");
    driver.Ok("key down Z");
    driver.Ok("advance 0.2");
    EXPECT_GT(Find("Racing/TireSkidLoop").volume, 0.1) << "braking hard at speed";
}

TEST_F(RaceSound, TheResultScreenIsQuietUntilTheNextRace) {
    StartRace();
    const Source racing = Find("Music/RacingMusic");
    ASSERT_TRUE(racing.playing);
    driver.Ok("bot on");
    driver.Ok("advance 100");
    ASSERT_TRUE(driver.Ok("find RacingCanvas/RaceOverUI/ResultUI")["active"]);

    EXPECT_LE(Find("Music/RacingMusic").volume, 0.25 * racing.volume);
    for (const char* loop : {"EngineToneLoop", "EngineToneBrightLoop", "SurfaceIceLoop",
                             "TireSkidLoop", "EngineActiveLoop", "TireLoop"}) {
        EXPECT_FALSE(Find(std::string("Racing/") + loop).playing) << loop;
    }

    StartRace();
    EXPECT_FLOAT_EQ(Find("Music/RacingMusic").volume, racing.volume);
}

// The boost's off sound marks a boost ending: a race driven on the
// accelerator alone finishes without it, and a boost held over the line, or
// the bot's, sounds it once at most, never again step after step on the
// result screen.
TEST_F(RaceSound, TheBoostsOffSoundPlaysAtTheFinishOnlyForABoostThatWasOn) {
    struct Row {
        const char* what;
        std::vector<std::string> drive;
        int mostSteps;  // physics steps of 0.02 s heard after the finish
    };
    const Row rows[] = {{"accelerator only", {"key down X"}, 0},
                        {"boost held", {"key down X", "key down C"}, 40},
                        {"the bot", {"bot on"}, 40}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StartRace();
        for (const std::string& command : row.drive) driver.Ok(command);
        for (int i = 0; i < 240 && !driver.Ok("cart")["finishLineReached"]; ++i)
            driver.Ok("advance 0.25");
        ASSERT_TRUE(driver.Ok("cart")["finishLineReached"]);
        int heard = 0;
        for (int step = 0; step < 150; ++step) {
            driver.Ok("advance 0.02");
            heard += Find("Racing/BoostOff").playing;
        }
        EXPECT_LE(heard, row.mostSteps);
        for (const char* release : {"key up X", "key up C", "bot off"}) driver.Ok(release);
    }
}

}  // namespace
