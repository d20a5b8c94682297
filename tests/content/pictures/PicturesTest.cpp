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

TEST(Pictures, AnUnknownNameHasNoPicture) {
    EXPECT_FALSE(DrawPicture("Hud/NoSuchIcon"));
    EXPECT_FALSE(DrawPicture(""));
}

}  // namespace
}  // namespace content::pictures
