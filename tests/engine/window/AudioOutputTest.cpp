/*
 * Checks that the sound output follows the game's audio sources, and that sources keep time even
 * when nothing can be heard. Tests set up a source, run frames so the output can follow it, then
 * compare the source's own time or the device's playback position. A clip carries just a name and
 * a length; its samples come from the provider function, looked up by that name. Tests that need a
 * device skip themselves without one, and the last two run only when an environment variable asks
 * for them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/window/AudioOutput.h"
#include "tests/engine/window/Headless.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioOutput;
using engine::AudioSource;

// Device positions run on the device's clock, not the game's: allow a
// few frames' worth either way.
constexpr float kPositionTolerance = 0.15f;  // seconds

// The clips these tests play, as a host would provide them: steady tones of
// known lengths. "Unknown" is a clip the provider cannot make.
constexpr float kShortLength = 4, kLongLength = 20;  // seconds

// The sample count is length times the clip's default rate. The peak of 16000 fits in 16 bits, at
// about half of full scale.
std::optional<engine::ClipSamples> Tones(std::string_view name) {
    float length = name == "Short" ? kShortLength : name == "Long" ? kLongLength : 0;
    if (length == 0) return std::nullopt;
    engine::ClipSamples clip{.length = length};
    clip.samples.resize(static_cast<size_t>(std::lround(length * clip.sampleRate)));
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        double t = static_cast<double>(i) / clip.sampleRate;
        clip.samples[i] = static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * 440 * t));
    }
    return clip;
}

// Any name but "Long" gets the short length, "Unknown" too, so a source has a length to keep time
// by even when the provider returns nothing.
std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
    float length = std::string_view(name) == "Long" ? kLongLength : kShortLength;
    return std::make_shared<const engine::AudioClip>(engine::AudioClip{name, length});
}

class Sound : public EngineFixture {
  protected:
    AudioSource& MakeSource(const char* clip, bool loop = false) {
        auto& source = scene->CreateRoot(clip).AddComponent<AudioSource>();
        source.clip = Clip(clip);
        source.loop = loop;
        return source;
    }
    AudioOutput& OpenAudio() {
        // Has to come before the subsystem is fetched, because OpenAL Soft reads ALSOFT_DRIVERS
        // when it starts up.
        UseHeadlessDevicesUnlessTold();
        AudioOutput& output = engine.GetSubsystem<AudioOutput>();
        output.SetClipProvider(Tones);
        return output;
    }
    // Initialised after the base class, so the engine already exists, and before the test body, so
    // the provider is in place for the first sound.
    AudioOutput& audio = OpenAudio();
};

TEST_F(Sound, PlaysOrFallsBackWithoutCrashingAndSourcesKeepTime) {
    AudioSource& music = MakeSource("Long", true);
    music.Play();
    Frames(30);
    EXPECT_TRUE(music.isPlaying());
    // Thirty frames make half a second. This is the source's own time, which runs on game frames,
    // hence a tighter tolerance than for device positions.
    EXPECT_NEAR(music.time(), 0.5f, 0.02f);
}

TEST_F(Sound, StartsTheDeviceWhereTheSourceStands) {
    if (!audio.hasDevice()) GTEST_SKIP() << "no sound device here";
    AudioSource& countdown = MakeSource("Short");
    // More than kPositionTolerance, so a device starting at zero would not pass.
    countdown.SetTime(0.2f);
    countdown.Play();
    Frames(1);
    EXPECT_NEAR(*audio.PlaybackPosition(countdown), 0.2f, kPositionTolerance);
}

TEST_F(Sound, FollowsAJumpInPositionWhilePlaying) {
    if (!audio.hasDevice()) GTEST_SKIP() << "no sound device here";
    AudioSource& music = MakeSource("Long", true);
    music.Play();
    Frames(2);
    music.SetTime(10);
    Frames(1);
    EXPECT_NEAR(*audio.PlaybackPosition(music), 10.0f, kPositionTolerance);
}

TEST_F(Sound, RestartingAPlayingSourceRewindsTheDevice) {
    if (!audio.hasDevice()) GTEST_SKIP() << "no sound device here";
    AudioSource& music = MakeSource("Long", true);
    music.Play();
    Frames(2);
    // Moves far from the start first; after two frames alone, a missing rewind would be lost in
    // the tolerance.
    music.SetTime(10);
    Frames(1);
    music.Play();
    Frames(1);
    EXPECT_NEAR(*audio.PlaybackPosition(music), 0.0f, kPositionTolerance);
}

TEST_F(Sound, StopsTheDeviceWhenTheSourceStops) {
    if (!audio.hasDevice()) GTEST_SKIP() << "no sound device here";
    // Looping, so the clip cannot come to its end by itself.
    AudioSource& engineLoop = MakeSource("Short", true);
    engineLoop.Play();
    Frames(3);
    engineLoop.Stop();
    Frames(1);
    // A stopped OpenAL source stands at the start.
    EXPECT_FLOAT_EQ(*audio.PlaybackPosition(engineLoop), 0.0f);
}

TEST_F(Sound, AClipTheProviderCannotMakeIsSilentWithAWarningAndKeepsTime) {
    if (!audio.hasDevice()) GTEST_SKIP() << "no sound device here";
    AudioSource& unknown = MakeSource("Unknown");
    unknown.Play();
    Frames(30);
    auto lines = engine::Log::Recent(1);
    // Stops the test here if the log is empty, since the next lines index into it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "no sound for the clip \"Unknown\"");
    EXPECT_NEAR(unknown.time(), 0.5f, 0.02f);
}

TEST_F(Sound, ASourceThatNeverPlayedTakesNoDeviceVoice) {
    AudioSource& idle = MakeSource("Short", true);
    Frames(3);
    // An empty result means the source holds no voice, unlike a stopped one, which still reports a
    // position.
    EXPECT_FALSE(audio.PlaybackPosition(idle));
}

// Runs with ALSOFT_DRIVERS naming no backend at all.
TEST(AudioOutputWithoutDevice, FallsBackToSilenceWithAWarningAndSourcesKeepTime) {
    if (!std::getenv("GRAVCART_EXPECT_NO_SOUND_DEVICE")) GTEST_SKIP() << "only with no backend";
    // The warning is expected here, so it is kept out of the test output.
    engine::Log::SetEchoToStderr(false);
    engine::Engine engine;
    AudioOutput& audio = engine.GetSubsystem<AudioOutput>();
    EXPECT_FALSE(audio.hasDevice());
    auto lines = engine::Log::Recent(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    auto& source = engine.CreateObject("Win").AddComponent<AudioSource>();
    source.clip = Clip("Short");
    source.Play();
    engine.Advance(1.0);
    EXPECT_NEAR(source.time(), 1.0f, 0.02f);
    EXPECT_FALSE(audio.PlaybackPosition(source));
}

// Root mean square of the samples as a share of full scale, or 0 when the file is missing or has
// no samples. A steady tone with a peak of 16000 gives 16000 / 1.414 / 32768, about 0.35.
double MixLoudness(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Find the "data" chunk of the RIFF file; the mix is 16-bit.
    for (size_t i = 12; i + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[i + 4], 4);
        if (std::memcmp(&bytes[i], "data", 4) == 0) {
            // Limits the count to what the file really holds, in case the header claims more.
            size_t count = std::min<size_t>(size, bytes.size() - i - 8) / 2;
            double sum = 0;
            for (size_t k = 0; k < count; ++k) {
                int16_t x = 0;
                std::memcpy(&x, &bytes[i + 8 + 2 * k], 2);
                sum += static_cast<double>(x) * x;
            }
            return count ? std::sqrt(sum / static_cast<double>(count)) / 32768.0 : 0;
        }
        // Steps over the chunk's id, size and contents: a 16-byte chunk at 12 leads to the next
        // one at 36.
        i += 8 + size;
    }
    return 0;
}

// Runs with OpenAL's wave backend writing the mix to GRAVCART_MIX_FILE.
TEST(AudioOutputMix, APlayingSourceReachesTheMixedOutput) {
    const char* file = std::getenv("GRAVCART_MIX_FILE");
    if (!file) GTEST_SKIP() << "only with the wave backend";
    {
        // The engine lives in an inner scope so that it is gone, and its output closed, before the
        // file is read.
        engine::Engine engine;
        AudioOutput& audio = engine.GetSubsystem<AudioOutput>();
        ASSERT_TRUE(audio.hasDevice());
        audio.SetClipProvider(Tones);
        auto& source = engine.CreateObject("Tone").AddComponent<AudioSource>();
        source.clip = Clip("Short");
        source.Play();
        // The backend mixes in real time: let half a second of it through.
        for (int i = 0; i < 50; ++i) {
            engine.RunFrame(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_GT(MixLoudness(file), 0.01);
}

}  // namespace
