// The real game binary in a real X window (Xvfb, Mesa's software renderer):
// it reaches the main menu and what it shows is not blank.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A screenshot's pixels.
struct Picture {
    explicit Picture(const fs::path& file) {
        int channels = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
        if (!pixels) return;
        rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
        stbi_image_free(pixels);
    }
    size_t Pixels() const { return static_cast<size_t>(width) * height; }
    // Not blank: how many pixels differ by more than a shade from the corner.
    size_t DifferingFromCorner() const {
        const unsigned char* corner = rgba.data();
        return Count([&](const unsigned char* p) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(p[c] - corner[c]) > 24) return true;
            }
            return false;
        });
    }
    // How many pixels `holds` (given the pixel's RGBA bytes) holds for, in
    // the part of the picture between the fractions `from` and `to` of its
    // width and height (from the top left).
    template <class Predicate>
    size_t Count(Predicate holds, std::pair<float, float> from = {0, 0},
                 std::pair<float, float> to = {1, 1}) const {
        size_t count = 0;
        for (int y = static_cast<int>(from.second * height); y < to.second * height; ++y) {
            for (int x = static_cast<int>(from.first * width); x < to.first * width; ++x)
                count += holds(&rgba[(static_cast<size_t>(y) * width + x) * 4]) ? 1 : 0;
        }
        return count;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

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

    const Picture menu(shot);
    ASSERT_FALSE(menu.rgba.empty());
    EXPECT_EQ(menu.width, 1280);
    EXPECT_EQ(menu.height, 720);
    // Not blank: a fair share of pixels differ from the corner's colour.
    EXPECT_GT(menu.DifferingFromCorner(), menu.Pixels() / 100);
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

// The garage draws the display cart in the paint tried on: the shared body
// material recolours it in the very next frame.
TEST(WindowGame, TheGarageShowsACobaltBodyOnceItIsTriedOn) {
    test_support::TempFolder folder("garage-window");
    const fs::path& dir = folder.path();
    const fs::path script = dir / "garage.script", standard = dir / "standard.png",
                   cobalt = dir / "cobalt.png";
    const std::string swatch =
        "GarageCanvas/Background/BodyMaterialUI/Background/Viewport/Content/MainBodyCobalt/"
        "BodyMaterialButton";
    std::ofstream(script) << "advance 1\ngoto Garage\nframes 2\nscreenshot " << standard.string()
                          << "\nclick GarageCanvas/Background/Levelers/BodyMaterialButton\nclick "
                          << swatch << "\nclick GarageCanvas/Background/BodyMaterialUI/"
                          << "LevelerButton\nframes 2\nscreenshot " << cobalt.string() << "\n";
    std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + GRAVCART_PATH +
                          " --data-dir " + (dir / "data").string() +
                          " --no-sound --frames 0 --script " + script.string() + " > " +
                          (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    const Picture before(standard), after(cobalt);
    ASSERT_FALSE(before.rgba.empty());
    ASSERT_FALSE(after.rgba.empty());
    EXPECT_GT(before.DifferingFromCorner(), before.Pixels() / 100) << "not blank";
    // Where the cart stands, right of the levelers with its stage around it,
    // cobalt is the only strong blue in the garage on ICE.
    auto blue = [](const unsigned char* p) { return p[2] > p[0] + 80 && p[2] > p[1] + 60; };
    const std::pair<float, float> from{0.4f, 0.3f}, to{0.85f, 0.8f};
    EXPECT_LT(before.Count(blue, from, to), before.Pixels() / 1000);
    EXPECT_GT(after.Count(blue, from, to), after.Pixels() / 100);
}

}  // namespace

// The window's advert is the local card: it covers the menu with the game's
// blue stripe, and watched to the end it gives the player a ribbon.
TEST(WindowGame, TheFreeRibbonButtonPlaysTheLocalAdvertCard) {
    test_support::TempFolder folder("advert-window");
    const fs::path& dir = folder.path();
    const fs::path script = dir / "advert.script", menu = dir / "menu.png", card = dir / "card.png";
    std::ofstream(script) << "advance 1\nframes 2\nscreenshot " << menu.string()
                          << "\nclick MainMenuCanvas/FreeRibbonButton\nadvance 6\nframes 2\n"
                          << "screenshot " << card.string() << "\nadvance 10\nprofile\n";
    std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + GRAVCART_PATH +
                          " --data-dir " + (dir / "data").string() +
                          " --no-sound --frames 0 --script " + script.string() + " > " +
                          (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
    std::ifstream out(dir / "out.txt");
    std::string answers((std::istreambuf_iterator<char>(out)), {});
    EXPECT_NE(answers.find("\"ribbons\":751"), std::string::npos) << answers;

    const Picture before(menu), after(card);
    ASSERT_FALSE(after.rgba.empty());
    EXPECT_GT(after.DifferingFromCorner(), after.Pixels() / 100) << "not blank";
    // The stripe behind the card's title spans the screen's width.
    auto stripe = [](const unsigned char* p) { return p[2] > 180 && p[0] < 70 && p[1] > 90; };
    const std::pair<float, float> from{0, 0.25f}, to{1, 0.5f};
    EXPECT_LT(before.Count(stripe, from, to), before.Pixels() / 100);
    EXPECT_GT(after.Count(stripe, from, to), after.Pixels() / 5);
}

// The lobby at 16:9 offering a boss race: both carts stand painted on the ice
// stage, the player's on the left and the challenger's on the right.
TEST(WindowGame, TheLobbyShowsBothCartsInTheirPaintOnThePlanetsStage) {
    test_support::TempFolder folder("lobby-window");
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "data" / "BossChallenges");
    fs::copy_file(fs::path(GRAVCART_TEST_DATA_DIR) / "ICEBossChallengeData.xml",
                  dir / "data" / "BossChallenges" / "ICEBossChallengeData.xml");
    const fs::path script = dir / "lobby.script", shot = dir / "lobby.png";
    std::ofstream(script) << "advance 1\nboss-race ICE\nadvance 1\nframes 3\nscreenshot "
                          << shot.string() << "\n";
    std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + GRAVCART_PATH +
                          " --data-dir " + (dir / "data").string() +
                          " --no-sound --size 1280x720 --frames 0 --script " + script.string() +
                          " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    const Picture picture(shot);
    ASSERT_FALSE(picture.rgba.empty());
    EXPECT_GT(picture.DifferingFromCorner(), picture.Pixels() / 100) << "not blank";
    // The standard body paint is the only orange on the ice.
    auto orange = [](const unsigned char* p) {
        return p[0] > 150 && p[1] > 50 && p[1] < 140 && p[2] < 70;
    };
    EXPECT_GT(picture.Count(orange, {0, 0.3f}, {0.5f, 0.75f}), picture.Pixels() / 400);
    EXPECT_GT(picture.Count(orange, {0.5f, 0.3f}, {1, 0.75f}), picture.Pixels() / 400);
}
