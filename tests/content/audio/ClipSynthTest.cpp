/*
 * Checks synthesized sounds by their samples: length, loudness, headroom, how they end, and that
 * one name gives the same samples each time. The parameterized tests run for each name the
 * synthesizer lists, so a new clip is covered without a change here, and they share a cache of
 * finished clips. The remaining tests ask for fixed names, one of which must be unknown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/audio/ClipSynth.h"

namespace {

using engine::ClipSamples;
using namespace content::audio;

// Root mean square of the samples from "from" up to but not including "to", as a share of full
// scale: a steady 16384 gives 0.5. An empty range gives 0, because the divisor is at least 1.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from))) / 32768.0;
}

// Goes by the name alone, so a looping clip outside Music/ and Ambience/ must end in "Loop" or it
// is held to the rule for one-shots.
bool IsLoop(std::string_view name) {
    return name.ends_with("Loop") || name.starts_with("Music/") || name.starts_with("Ambience/");
}

class EveryClip : public ::testing::TestWithParam<std::string_view> {
  protected:
    // The reference stays good while later clips are added, because a std::map does not move its
    // elements.
    static const ClipSamples& Clip(std::string_view name) {
        // Made once per name: music takes a while.
        static std::map<std::string, ClipSamples, std::less<>> made;
        auto it = made.find(name);
        if (it == made.end()) it = made.emplace(std::string(name), *SynthesizeClip(name)).first;
        return it->second;
    }
};

TEST_P(EveryClip, HasTheSamplesOfItsStatedLength) {
    const ClipSamples& clip = Clip(GetParam());
    EXPECT_FLOAT_EQ(clip.length, *SynthesizedClipLength(GetParam()));
    // Rounded, not cut off: the float product can land just under a whole number, and a plain cast
    // would then expect one sample too few.
    EXPECT_EQ(clip.samples.size(), static_cast<size_t>(std::lround(clip.length * clip.sampleRate)));
    EXPECT_EQ(MakeSynthesizedClip(GetParam())->length, clip.length);
}

TEST_P(EveryClip, IsAudibleAndNeverClips) {
    const auto& s = Clip(GetParam()).samples;
    EXPECT_GT(Rms(s, 0, s.size()), 0.02) << "too quiet to hear";
    int16_t loudest = 0;
    for (int16_t x : s) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(x)));
    // The limit is about 31456.3, so a peak of 31456 still passes.
    EXPECT_LT(loudest, 32767 * 0.96) << "no headroom left";
}

// A click at the seam of a loop is a jump much bigger than the wave ever
// makes from one sample to the next inside it.
TEST_P(EveryClip, LoopsJoinWithoutAClickAndOneShotsEndInSilence) {
    const auto& s = Clip(GetParam()).samples;
    if (IsLoop(GetParam())) {
        int largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    } else {
        EXPECT_LT(std::abs(s.back()), 200);
    }
}

INSTANTIATE_TEST_SUITE_P(ClipSynth, EveryClip, ::testing::ValuesIn(SynthesizedClipNames()),
                         [](const auto& info) {
                             std::string name(info.param);
                             // GoogleTest allows no slash in a parameter's name, so
                             // "Music/MenuMusic" becomes "Music_MenuMusic".
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

// The sound service's sources by group; each needs a clip.
TEST(ClipSynth, KnowsASoundForEveryKindTheGameUses) {
    for (const char* name : {"Interface/MainButton", "Interface/Typing", "Racing/EngineActiveLoop",
                             "Racing/TireLoop", "Racing/BoostActiveLoop", "Racing/Crash1",
                             "Racing/Explosion", "Racing/Land", "Racing/Countdown", "Racing/Win",
                             "Racing/Loss", "Music/MenuMusic", "Music/RacingMusic"}) {
        EXPECT_TRUE(SynthesizedClipLength(name).has_value()) << name;
    }
}

TEST(ClipSynth, MakesTheSameSamplesEveryTime) {
    EXPECT_EQ(SynthesizeClip("Racing/Crash2")->samples, SynthesizeClip("Racing/Crash2")->samples);
}

// The countdown source starts 0.2 s into its clip: "3" must beep at once.
TEST(ClipSynth, CountdownBeepsRightWhereItStartsPlaying) {
    auto clip = SynthesizeClip("Racing/Countdown");
    size_t at = static_cast<size_t>(0.2f * clip->sampleRate);
    // Stops 100 samples short of the start, so the beep may begin a touch early without failing
    // here.
    EXPECT_LT(Rms(clip->samples, 0, at - 100), 0.001);
    EXPECT_GT(Rms(clip->samples, at, at + 2000), 0.05);
}

TEST(ClipSynth, AnUnknownNameHasNoClipAndIsAFaultWhenAClipIsMade) {
    EXPECT_FALSE(SynthesizedClipLength("Racing/Kazoo"));
    EXPECT_FALSE(SynthesizeClip("Racing/Kazoo"));
    EXPECT_THROW(MakeSynthesizedClip("Racing/Kazoo"), std::invalid_argument);
}

}  // namespace
