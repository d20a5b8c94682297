#include <gtest/gtest.h>

#include <string>

#include "content/pictures/Pictures.h"

namespace content::pictures {
namespace {

// Shares of a picture's pixels that are fully see-through, fully covered and
// in between (the smoothed edges).
struct Coverage {
    double clear = 0, solid = 0, edge = 0;
};

Coverage Measure(const engine::Picture& p) {
    Coverage c;
    const double pixels = static_cast<double>(p.width) * p.height;
    for (size_t i = 3; i < p.rgba.size(); i += 4) {
        const int alpha = p.rgba[i];
        (alpha == 0 ? c.clear : alpha >= 250 ? c.solid : c.edge) += 1 / pixels;
    }
    return c;
}

TEST(Pictures, EveryIconIsAShapeWithSmoothEdgesOnAClearGround) {
    for (std::string_view name : PictureNames()) {
        const std::optional<engine::Picture> picture = DrawPicture(name);
        ASSERT_TRUE(picture) << name;
        ASSERT_EQ(picture->rgba.size(), static_cast<size_t>(picture->width) * picture->height * 4);
        const Coverage c = Measure(*picture);
        // Not a square: a good part of it is clear, the shape itself takes
        // a good part, and its outline is smoothed rather than stepped.
        EXPECT_GT(c.clear, 0.2) << name;
        EXPECT_GT(c.solid, 0.08) << name;
        EXPECT_GT(c.edge, 0.005) << name;
        EXPECT_EQ(picture->rgba, DrawPicture(name)->rgba) << name << " is drawn the same each time";
    }
}

// Panels are tinted with the shade: it covers them edge to edge, each row
// as dark as the one above it or darker, lightest at the top.
TEST(Pictures, ThePanelShadeCoversItsPanelAndDarkensDownwardWithoutSteps) {
    const std::optional<engine::Picture> shade = DrawPicture("Ui/Shade");
    ASSERT_TRUE(shade);
    EXPECT_EQ(Measure(*shade).solid, 1.0);
    auto at = [&](int x, int y) {
        return shade->rgba[(static_cast<size_t>(y) * shade->width + x) * 4];
    };
    for (int y = 1; y < shade->height; ++y) {
        EXPECT_LE(at(0, y), at(0, y - 1)) << "row " << y;
        EXPECT_LE(at(0, y - 1) - at(0, y), 3) << "row " << y << " is a visible step";
        EXPECT_EQ(at(shade->width - 1, y), at(0, y)) << "row " << y << " is even across";
    }
    EXPECT_GT(at(0, 0) - at(0, shade->height - 1), 60);
}

// The race's controls are drawn on the pad: clear at its rounded corners,
// a rim darker than the face inside it, and the face lit from above.
TEST(Pictures, TheControlPadHasRoundedCornersADarkRimAndAFaceLitFromAbove) {
    const std::optional<engine::Picture> pad = DrawPicture("Ui/Pad");
    ASSERT_TRUE(pad);
    const int n = pad->width;
    auto at = [&](float x, float y, int channel) {
        const int px = static_cast<int>(x * n), py = static_cast<int>(y * n);
        return pad->rgba[(static_cast<size_t>(py) * n + px) * 4 + channel];
    };
    EXPECT_EQ(at(0.01f, 0.01f, 3), 0) << "the corner is clear";
    EXPECT_EQ(at(0.5f, 0.5f, 3), 255) << "the face is solid";
    EXPECT_LT(at(0.5f, 0.07f, 0) + 40, at(0.5f, 0.3f, 0)) << "the rim is darker than the face";
    EXPECT_GT(at(0.5f, 0.3f, 0), at(0.5f, 0.8f, 0) + 40) << "the face darkens downward";
}

// Reputation medals: an earned one is bright gold, one still to earn the
// same medal in dark slate, and half a medal is the earned one's left half.
TEST(Pictures, AnEarnedMedalIsGoldWhereOneStillToEarnIsDarkSlateOfTheSameShape) {
    const std::optional<engine::Picture> earned = DrawPicture("Ui/Medal"),
                                         empty = DrawPicture("Ui/MedalEmpty"),
                                         half = DrawPicture("Ui/MedalHalf");
    ASSERT_TRUE(earned && empty && half);
    const int n = earned->width;
    auto at = [n](const engine::Picture& p, float x, float y, int channel) {
        const int px = static_cast<int>(x * n), py = static_cast<int>(y * n);
        return static_cast<int>(p.rgba[(static_cast<size_t>(py) * n + px) * 4 + channel]);
    };
    for (size_t i = 3; i < earned->rgba.size(); i += 4)
        ASSERT_EQ(earned->rgba[i], empty->rgba[i]) << "the same outline, pixel " << i / 4;
    // The rim at the bottom, the face under the star and a strap.
    for (auto [x, y] : {std::pair{0.5f, 0.93f}, {0.5f, 0.84f}, {0.39f, 0.15f}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_EQ(at(*earned, x, y, 3), 255);
        const int red = at(*earned, x, y, 0), blue = at(*earned, x, y, 2);
        EXPECT_GT(red, 180) << "earned is bright";
        EXPECT_GT(red, blue + 90) << "earned is warm";
        EXPECT_LT(at(*empty, x, y, 0), 110) << "still to earn is dark";
        EXPECT_LE(at(*empty, x, y, 0), at(*empty, x, y, 2)) << "still to earn is cool";
    }
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(at(*half, 0.3f, 0.62f, channel), at(*earned, 0.3f, 0.62f, channel));
    EXPECT_EQ(at(*half, 0.7f, 0.62f, 3), 0) << "the right half is left to the medal beneath";
}

TEST(Pictures, AnUnknownNameHasNoPicture) {
    EXPECT_FALSE(DrawPicture("Hud/NoSuchIcon"));
    EXPECT_FALSE(DrawPicture(""));
}

}  // namespace
}  // namespace content::pictures
