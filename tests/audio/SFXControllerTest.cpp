/*
 * Exercises the sound controller over the game's own sound sources, with no race running. The
 * fixture builds the sources, and each test fetches the controller for its engine, calls it
 * directly and then reads the AudioSource objects it holds. Where a test depends on playback
 * position it advances the engine through Seconds(), because the source's time is what tells a
 * restart from a call that left the loop alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/SFXController.h"
#include "content/scenes/GameScenes.h"
#include "engine/Log.h"
#include "tests/support/EngineFixture.h"

using Controller::SFXController;

namespace {

// The engine fixture over the game's sound sources.
class Sounds : public EngineFixture {
  protected:
    Sounds() : EngineFixture(content::BuildSoundSources) {}
    SFXController& Sfx() { return SFXController::Instance(engine); }
    void Seconds(double s) { engine.Advance(s); }
};

TEST_F(Sounds, EverySourceIsFoundUnderItsGroup) {
    SFXController& sfx = Sfx();
    // Each slot carries a path and a pointer to a member, so sfx.*slot.field reads that source
    // from this controller, and a null one is reported by its path.
    for (const auto& slot : SFXController::SourceSlots()) {
        EXPECT_NE(sfx.*slot.field, nullptr) << slot.path;
    }
    EXPECT_NE(engine.FindPath("SFXController/AudioSources/Racing/BoostActiveLoop"), nullptr);
}

TEST_F(Sounds, StartingAPlayingLoopDoesNotRewindButRestartingAmbienceAndMusicDoes) {
    SFXController& sfx = Sfx();
    sfx.StartTireLoop();
    // Half a second of playback moves the loop away from zero; without it a rewound loop would
    // read the same time as an untouched one.
    Seconds(0.5);
    float t = sfx.tireLoop->time();
    sfx.StartTireLoop();
    EXPECT_EQ(sfx.tireLoop->time(), t);

    // A start method paired with the source it plays, both as member pointers, so one loop can
    // cover all four sounds.
    struct Restart {
        void (SFXController::*start)();
        engine::AudioSource* SFXController::*source;
    } restarts[] = {
        {&SFXController::StartBlizzardLoopEffect, &SFXController::Blizzard},
        {&SFXController::StartSandStormLoopEffect, &SFXController::SandStorm},
        {&SFXController::StartMenuMusic, &SFXController::MenuMusic},
        {&SFXController::StartRacingMusic, &SFXController::RacingMusic},
    };
    for (const Restart& r : restarts) {
        (sfx.*r.start)();
        Seconds(0.5);
        // Time 0 after the second start proves a rewind only if playback had moved on before it.
        ASSERT_GT((sfx.*r.source)->time(), 0.0f);
        (sfx.*r.start)();
        EXPECT_EQ((sfx.*r.source)->time(), 0.0f);
        EXPECT_TRUE((sfx.*r.source)->isPlaying());
    }
}

TEST_F(Sounds, BoostIdleAndActiveLoopsExcludeEachOther) {
    SFXController& sfx = Sfx();
    sfx.StartBoostActiveLoop();
    sfx.StartBoostIdleLoop();
    EXPECT_TRUE(sfx.boostIdleLoop->isPlaying());
    EXPECT_FALSE(sfx.boostActiveLoop->isPlaying());
    sfx.StartBoostActiveLoop();
    EXPECT_TRUE(sfx.boostActiveLoop->isPlaying());
    EXPECT_FALSE(sfx.boostIdleLoop->isPlaying());

    // Started on the source itself, so that StartEngineActiveLoop alone is responsible for
    // silencing it.
    sfx.EngineIdleLoop->Play();
    sfx.StartEngineActiveLoop();
    EXPECT_FALSE(sfx.EngineIdleLoop->isPlaying());
}

TEST_F(Sounds, CrashPlaysOneOfTwoSourcesAndKeepsTheVolume) {
    SFXController& sfx = Sfx();
    sfx.PlayCrashEffect(0.2f);
    bool first = sfx.crash1->isPlaying(), second = sfx.crash2->isPlaying();
    // Unequal flags mean exactly one of the two plays, whichever the controller picked; the volume
    // is then read from that one.
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ((first ? sfx.crash1 : sfx.crash2)->volume, 0.2f);
}

TEST_F(Sounds, CountdownStartsAFifthOfASecondIn) {
    SFXController& sfx = Sfx();
    sfx.PlayCountdownEffect();
    // No time has been advanced, so the 0.2 comes from the start call itself.
    EXPECT_FLOAT_EQ(sfx.Countdown->time(), 0.2f);
    EXPECT_TRUE(sfx.Countdown->isPlaying());
}

TEST_F(Sounds, SpeedingLoopLogsHitOnlyWhenItStarts) {
    SFXController& sfx = Sfx();
    sfx.StartSpeedingLoop();
    sfx.StartSpeedingLoop();
    int hits = 0;
    // Adds 1 for each matching line; a count of 2 would mean the second call logged although the
    // loop was already playing.
    for (const auto& line : engine::Log::Recent(10)) hits += line.text == "hit";
    EXPECT_EQ(hits, 1);
}

TEST_F(Sounds, MenuMusicFlagFollowsStartAndStop) {
    SFXController& sfx = Sfx();
    sfx.StartMenuMusic();
    EXPECT_TRUE(sfx.isMenuMusicPlaying);
    sfx.StopMenuMusic();
    EXPECT_FALSE(sfx.isMenuMusicPlaying);
    EXPECT_FALSE(sfx.MenuMusic->isPlaying());
}

TEST_F(Sounds, AnImpactIsAsLoudAsItsShareAndLowerTheHarderTheHit) {
    SFXController& sfx = Sfx();
    // Starts above the first pitch expected, so the first share has something to fall below.
    float lastPitch = 2;
    for (float share : {0.1f, 0.4f, 0.7f, 1.0f}) {
        // Either source may have played for the previous share and would be mistaken for the one
        // chosen now.
        sfx.crash1->Stop();
        sfx.crash2->Stop();
        sfx.PlayImpactEffect(share);
        engine::AudioSource* played = sfx.crash1->isPlaying() ? sfx.crash1 : sfx.crash2;
        ASSERT_TRUE(played->isPlaying()) << share;
        EXPECT_FLOAT_EQ(played->volume, share);
        EXPECT_LT(played->pitch, lastPitch) << share;
        lastPitch = played->pitch;
    }
    EXPECT_NEAR(lastPitch, 0.75f, 1e-5f) << "the hardest hit";
}

TEST_F(Sounds, EachPlanetHasItsOwnSurfaceUnderTheTires) {
    SFXController& sfx = Sfx();
    std::vector<engine::AudioSource*> surfaces;
    for (const char* planet : {"ICE", "SAND", "MOON", "POISON", "MARS", "RING"}) {
        engine::AudioSource* surface = sfx.SurfaceLoop(planet);
        ASSERT_NE(surface, nullptr) << planet;
        EXPECT_EQ(std::count(surfaces.begin(), surfaces.end(), surface), 0) << planet;
        surfaces.push_back(surface);
    }
    // An unknown planet gives null and not a default surface.
    EXPECT_EQ(sfx.SurfaceLoop("PLUTO"), nullptr);
}

TEST_F(Sounds, TheRacingMusicDropsForTheResultAndComesBackForTheNextRace) {
    SFXController& sfx = Sfx();
    const float level = sfx.RacingMusic->volume;
    sfx.LowerRacingMusic();
    EXPECT_FLOAT_EQ(sfx.RacingMusic->volume, 0.2f * level);
    // Multiplying by 0.2 a second time would leave 0.04 of the level.
    sfx.LowerRacingMusic();
    EXPECT_FLOAT_EQ(sfx.RacingMusic->volume, 0.2f * level) << "lowered once, however often asked";
    sfx.RaiseRacingMusic();
    EXPECT_FLOAT_EQ(sfx.RacingMusic->volume, level);
}

}  // namespace
