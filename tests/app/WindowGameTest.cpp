// The real game binary in a real X window (Xvfb, Mesa's software renderer):
// it reaches the main menu and what it shows is not blank.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(WindowGame, ShowsTheMainMenuUnderXvfb) {
    test_support::TempFolder folder("window");
    const fs::path& dir = folder.path();
    fs::path script = dir / "menu.script", shot = dir / "menu.png";
    std::ofstream(script) << "frames 60\nscene\nscreenshot " << shot.string() << "\n";
    std::string command = std::string("xvfb-run -a ") + GRAVCART_PATH + " --data-dir " +
                          (dir / "data").string() + " --no-sound --frames 0 --script " +
                          script.string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    std::ifstream out(dir / "out.txt");
    std::string answers((std::istreambuf_iterator<char>(out)), {});
    EXPECT_NE(answers.find("\"scene\":\"MainMenu\""), std::string::npos) << answers;

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Not blank: a fair share of pixels differ from the corner's colour.
    size_t differing = 0;
    for (int i = 0; i < w * h; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(pixels[i * 4 + c] - pixels[c]) > 24) {
                ++differing;
                break;
            }
        }
    }
    stbi_image_free(pixels);
    EXPECT_GT(differing, static_cast<size_t>(w * h / 100));
}

// The window hands the game's own clips to the audio output: with a device
// (OpenAL's null one) the menu music plays and no clip is left without sound.
TEST(WindowGame, PlaysTheGamesOwnSoundsOnADevice) {
    test_support::TempFolder folder("sound");
    const fs::path& dir = folder.path();
    std::string command = std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ") +
                          GRAVCART_PATH + " --data-dir " + (dir / "data").string() +
                          " --size 320x180 --frames 60 > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    std::ifstream log(dir / "data" / "gravcart.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(text.find("sound device could be opened"), std::string::npos) << text;
    EXPECT_EQ(text.find("no sound for the clip"), std::string::npos) << text;
}

}  // namespace
