/*
 * Covers the services a host program leans on: the settings file, the per-user data folder, audio
 * playback and two widgets. The settings tests write a file in a temporary folder, load it with or
 * without defaults, and compare both the values read and the exact text left on disk. The audio
 * and widget tests need a running engine and use the fixture; the others are plain tests. Sound
 * positions are checked by stepping frames, not by listening to real time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/DataFolder.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using test_support::TempFolder;

// A file that can't be opened gives an empty string, the same as an empty file, so comparing with
// non-empty text also proves that the file exists.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a host would hand over: its keys and the values a new file gets.
constexpr engine::SettingDefault kDefaults[] = {
    {"server_url", "http://127.0.0.1:9000"},
    {"game_id", "test-game"},
};

TEST(Settings, MissingFileGetsEveryDefaultWrittenBackInTheHostsOrder) {
    TempFolder dir;
    auto settings = engine::Settings::Load(dir.path() / "settings.ini", kDefaults);
    EXPECT_EQ(settings.Get("server_url"), "http://127.0.0.1:9000");
    EXPECT_EQ(ReadAll(dir.path() / "settings.ini"),
              "server_url = http://127.0.0.1:9000\ngame_id = test-game\n");
}

TEST(Settings, KeysAlreadyThereAreKeptAndOnlyMissingOnesAdded) {
    TempFolder dir;
    fs::path file = dir.path() / "settings.ini";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load opens the file.
    std::ofstream(file) << "# mine\nserver_url=https://race.example\nextra = 1\n";
    auto settings = engine::Settings::Load(file, kDefaults);
    EXPECT_EQ(settings.Get("server_url"), "https://race.example");
    EXPECT_EQ(settings.Get("extra"), "1");
    EXPECT_EQ(ReadAll(file),
              "# mine\nserver_url=https://race.example\nextra = 1\ngame_id = test-game\n");
}

TEST(Settings, AddedKeysFollowTheLastLineWithoutABlankOneAndEndTheirOwn) {
    TempFolder dir;
    struct Case {
        const char* existing;
        const char* expected;
    } cases[] = {
        {"server_url = x\n", "server_url = x\ngame_id = test-game\n"},
        {"server_url = x", "server_url = x\ngame_id = test-game\n"},
    };
    for (const Case& c : cases) {
        fs::path file = dir.path() / "settings.ini";
        // Opening the stream truncates the file, so the second case doesn't see the key added in
        // the first.
        std::ofstream(file) << c.existing;
        engine::Settings::Load(file, kDefaults);
        EXPECT_EQ(ReadAll(file), c.expected) << c.existing;
    }
}

TEST(Settings, WithoutDefaultsTheFileIsReadAndLeftAsItIs) {
    TempFolder dir;
    fs::path file = dir.path() / "settings.ini";
    std::ofstream(file) << "server_url = x\n";
    EXPECT_EQ(engine::Settings::Load(file).Get("server_url"), "x");
    // An absent key reads as an empty string, which callers can't tell from a key with an empty
    // value.
    EXPECT_EQ(engine::Settings::Load(file).Get("game_id"), "");
    EXPECT_EQ(ReadAll(file), "server_url = x\n");
}

TEST(Settings, AnOverrideHoldsForThisRunAndTheFileKeepsItsOwnValue) {
    TempFolder dir;
    fs::path file = dir.path() / "settings.ini";
    std::ofstream(file) << "server_url = http://saved.example\n";
    auto settings = engine::Settings::Load(file, kDefaults);
    settings.Override("server_url", "http://page.example");
    EXPECT_EQ(settings.Get("server_url"), "http://page.example");
    // Loading again reads the value from disk, which shows that the override was not written back.
    EXPECT_EQ(engine::Settings::Load(file).Get("server_url"), "http://saved.example");
}

TEST(DataFolder, ThePlatformFolderIsNamedAfterTheApplication) {
    // The variable belongs to the whole process, so it is put back at the end for later tests. Its
    // value is copied because the pointer from getenv may not stay valid once setenv changes the
    // variable.
    std::optional<std::string> saved;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) saved = xdg;
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(engine::DataFolder::PlatformFolder("racer"), fs::path("/tmp/xdg/racer"));
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Without the variable the folder is built from HOME: /home/ann would give
    // /home/ann/.local/share/racer. An unset or empty HOME falls back to the current folder.
    EXPECT_EQ(engine::DataFolder::PlatformFolder("racer"),
              fs::path(home && *home ? home : ".") / ".local/share/racer");
    if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
}

class Services : public EngineFixture {};

TEST_F(Services, SilentAudioSourceKeepsTimeAndEnds) {
    auto& source = scene->CreateRoot("Win").AddComponent<engine::AudioSource>();
    source.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"win", 1.0f});
    source.Play();
    Frames(30);
    EXPECT_TRUE(source.isPlaying());
    // 30 frames make 0.5 s, and the tolerance of 0.02 s is a little over one frame.
    EXPECT_NEAR(source.time(), 0.5f, 0.02f);
    source.Play();  // playing again restarts
    EXPECT_EQ(source.time(), 0.0f);
    // One frame more than the clip's 1 s, so that rounding in the summed frame times can't leave
    // it just short of its end.
    Frames(61);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Stop();
    // A position set while stopped is where Play begins, unlike Play on a source already playing,
    // which goes back to 0.
    source.SetTime(0.2f);
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.2f);
    // Two seconds is twice the clip's length, so the source can still be playing only if it
    // looped.
    Frames(120);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(Services, ButtonsClickOnlyWhenActiveAndInteractable) {
    auto& object = scene->CreateRoot("RaceButton");
    auto& button = object.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(button.Click());
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    object.SetActive(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);

    // Replacing an action: remove all, then add.
    object.SetActive(true);
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([&] { clicks += 10; });
    button.Click();
    // One from the first click plus 10 from the new action. Had the old listener stayed, the total
    // would be 12.
    EXPECT_EQ(clicks, 11);
}

TEST_F(Services, SlidersClampTheirValue) {
    auto& slider = scene->CreateRoot("Slider").AddComponent<engine::Slider>();
    // No range is set, so these checks rest on the slider's default limits of 0 and 1.
    slider.SetValue(1.5f);
    EXPECT_EQ(slider.value(), 1.0f);
    slider.SetValue(-1);
    EXPECT_EQ(slider.value(), 0.0f);
}

}  // namespace
