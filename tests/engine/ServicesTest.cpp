#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Settings.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using test_support::TempFolder;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Settings, MissingFileGetsEveryDefaultWrittenBack) {
    TempFolder dir;
    auto settings = engine::Settings::Load(dir.path() / "settings.ini");
    EXPECT_EQ(settings.Get(engine::Settings::kChallengeServerUrl), "http://127.0.0.1:8088");
    std::string text = ReadAll(dir.path() / "settings.ini");
    EXPECT_NE(text.find("challenge_server_url = http://127.0.0.1:8088"), std::string::npos);
    EXPECT_NE(text.find("ads_game_id = "), std::string::npos);
}

TEST(Settings, KeysAlreadyThereAreKeptAndOnlyMissingOnesAdded) {
    TempFolder dir;
    fs::path file = dir.path() / "settings.ini";
    std::ofstream(file) << "# mine\nchallenge_server_url=https://race.example\nextra = 1\n";
    auto settings = engine::Settings::Load(file);
    EXPECT_EQ(settings.Get("challenge_server_url"), "https://race.example");
    EXPECT_EQ(settings.Get("extra"), "1");
    std::string text = ReadAll(file);
    EXPECT_EQ(text.find("http://127.0.0.1:8088"), std::string::npos);
    EXPECT_EQ(text.rfind("# mine\nchallenge_server_url=https://race.example\nextra = 1\n", 0), 0u);
    EXPECT_NE(text.find("ads_game_id = "), std::string::npos);
}

TEST(Settings, AddedKeysFollowTheLastLineWithoutABlankOneAndEndTheirOwn) {
    TempFolder dir;
    struct Case {
        const char* existing;
        const char* expected;
    } cases[] = {
        {"challenge_server_url = x\n", "challenge_server_url = x\nads_game_id = gravcart-test\n"},
        {"challenge_server_url = x", "challenge_server_url = x\nads_game_id = gravcart-test\n"},
    };
    for (const Case& c : cases) {
        fs::path file = dir.path() / "settings.ini";
        std::ofstream(file) << c.existing;
        engine::Settings::Load(file);
        EXPECT_EQ(ReadAll(file), c.expected) << c.existing;
    }
}

class Services : public EngineFixture {};

TEST_F(Services, SilentAudioSourceKeepsTimeAndEnds) {
    auto& source = scene->CreateRoot("Win").AddComponent<engine::AudioSource>();
    source.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"win", 1.0f});
    source.Play();
    Frames(30);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 0.02f);
    source.Play();  // playing again restarts
    EXPECT_EQ(source.time(), 0.0f);
    Frames(61);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Stop();
    source.SetTime(0.2f);
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.2f);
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
    EXPECT_EQ(clicks, 11);
}

TEST_F(Services, SlidersClampTheirValue) {
    auto& slider = scene->CreateRoot("Slider").AddComponent<engine::Slider>();
    slider.SetValue(1.5f);
    EXPECT_EQ(slider.value(), 1.0f);
    slider.SetValue(-1);
    EXPECT_EQ(slider.value(), 0.0f);
}

}  // namespace
