/*
 * Draws widgets over a plain sky and checks the pixels that come out. The fixture sets up a camera
 * and an empty canvas, and each test adds widgets below that canvas. Single points are probed as
 * fractions of the frame, well away from edges, while text is judged by counting dark pixels or
 * comparing whole frames, so no test depends on exact glyph shapes. Widgets are often changed
 * between two probes, and the second must show the change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Widgets.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using engine::Color;
using engine::RectLayout;

const Color kSky{0.2f, 0.4f, 0.6f, 1};
const Color kPaper{1, 1, 1, 1};
// Covers the whole parent: the anchors span it and no size is added.
const RectLayout kFull{
    .anchorMinX = 0, .anchorMinY = 0, .anchorMaxX = 1, .anchorMaxY = 1, .width = 0, .height = 0};

class UiRendering : public WindowFixture {
  protected:
    UiRendering() {
        MakeCamera({0, 0, 0}, kSky);
        canvas = &scene->CreateRoot("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    engine::Image& MakeImage(engine::GameObject& parent, RectLayout layout, Color color) {
        auto& image = parent.AddChild("Image").AddComponent<engine::Image>();
        image.layout = layout;
        image.color = color;
        return image;
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(UiRendering, AnImageCoversItsRectangleInItsColourOverTheScene) {
    // Half the 1920 x 1080 reference each way and centred, so it stays within the middle half of
    // the frame: 0.5 falls inside and 0.1 outside.
    MakeImage(*canvas, {.width = 960, .height = 540}, {1, 0.5f, 0, 1});
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), Bytes({1, 0.5f, 0, 1})));
    EXPECT_TRUE(Near(PixelAt(0.1f, 0.1f), Bytes(kSky)));
}

TEST_F(UiRendering, AnImagesFillAmountFillsItFromTheLeft) {
    MakeImage(*canvas, kFull, kPaper).fillAmount = 0.5f;
    EXPECT_TRUE(Near(PixelAt(0.25f, 0.5f), Bytes(kPaper)));
    EXPECT_TRUE(Near(PixelAt(0.75f, 0.5f), Bytes(kSky)));
}

TEST_F(UiRendering, ACanvasGroupFadesEverythingBelowIt) {
    MakeImage(*canvas, kFull, kPaper);
    auto& group = canvas->AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), Bytes(kSky)));
    group.alpha = 0.5f;
    // Half paper and half sky: 0.5 * 1 + 0.5 * 0.2 = 0.6 for red, and likewise 0.7 and 0.8.
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), Bytes({0.6f, 0.7f, 0.8f, 1})));
}

TEST_F(UiRendering, TextIsDrawnInItsColour) {
    auto& paper = MakeImage(*canvas, kFull, kPaper);
    auto& text = paper.gameObject().AddChild("Text").AddComponent<engine::Text>();
    text.layout = kFull;
    text.text = "WWWWWWWW";
    text.fontSize = 300;
    text.color = {0, 0, 0, 1};
    engine::FrameImage frame = host->Capture();
    int dark = 0;
    // Red alone is enough because the white paper covers everything. The sky's red is 0.2 * 255 =
    // 51 and would count as dark if it showed.
    for (size_t i = 0; i < frame.rgba.size(); i += 4) dark += frame.rgba[i] < 60;
    EXPECT_GT(dark, kWidth * kHeight / 20);
}

// A plain rectangle shares the draw of the texture before it, and a text
// after it starts a draw of its own: each keeps its look and its place in
// the drawing order.
TEST_F(UiRendering, PlainRectanglesBetweenTextsKeepTheirColourAndTheirOrder) {
    const Color orange{1, 0.5f, 0, 1};
    auto addText = [](engine::GameObject& parent, RectLayout layout) {
        auto& text = parent.AddChild("Text").AddComponent<engine::Text>();
        text.layout = layout;
        text.text = "WW";
        text.fontSize = 300;
        text.color = {0, 0, 0, 1};
    };
    RectLayout left = kFull, right = kFull;
    // The halves meet in the middle, the same line that splits the dark counts below.
    left.anchorMaxX = right.anchorMinX = 0.5f;
    // The order of these calls matters: text, plain rectangle, text is the sequence under test.
    addText(*canvas, left);
    auto& panel = MakeImage(*canvas, right, orange);
    addText(panel.gameObject(), kFull);

    engine::FrameImage frame = host->Capture();
    int darkLeft = 0, darkRight = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* pixel = &frame.rgba[static_cast<size_t>(y * frame.width + x) * 4];
            // Takes the brightest channel, since sky shows on the left: its blue is 153 and the
            // panel's red 255, so just the black glyphs stay below 40.
            if (std::max({pixel[0], pixel[1], pixel[2]}) >= 40) continue;
            ++(x < frame.width / 2 ? darkLeft : darkRight);
        }
    }
    EXPECT_GT(darkLeft, kWidth * kHeight / 80);
    EXPECT_GT(darkRight, kWidth * kHeight / 80);  // the second text lies over the panel
    // Near the outer edges, clear of the centred words: the panel must be plain orange there, and
    // the sky beside the first text untouched.
    EXPECT_TRUE(Near(PixelAt(0.98f, 0.03f), Bytes(orange)));
    EXPECT_TRUE(Near(PixelAt(0.02f, 0.03f), Bytes(kSky)));
}

TEST_F(UiRendering, AButtonLooksDifferentWhenHoveredPressedAndNotInteractable) {
    auto& image = MakeImage(*canvas, kFull, {0.3f, 0.5f, 0.7f, 1});
    auto& button = image.gameObject().AddComponent<engine::Button>();
    auto normal = PixelAt(0.5f, 0.5f);
    button.isHovered = true;
    auto hovered = PixelAt(0.5f, 0.5f);
    // The flags add up: pressed is read with hovered still set, and disabled with both set, so
    // each later state has to show over the earlier ones.
    button.isPressed = true;
    auto pressed = PixelAt(0.5f, 0.5f);
    button.interactable = false;
    auto disabled = PixelAt(0.5f, 0.5f);
    EXPECT_NE(normal, hovered);
    EXPECT_NE(normal, pressed);
    EXPECT_NE(hovered, pressed);
    EXPECT_NE(disabled, normal);
    EXPECT_NE(disabled, pressed);
}

// The drive controls are dark and see-through so the track shows behind
// them; held, one must still stand out at a glance.
TEST_F(UiRendering, AHeldDarkSeeThroughButtonStandsOutClearly) {
    auto& image = MakeImage(*canvas, kFull, {0.05f, 0.07f, 0.13f, 0.45f});
    auto& button = image.gameObject().AddComponent<engine::Button>();
    auto normal = PixelAt(0.5f, 0.5f);
    button.isPressed = true;
    // Darkening the button's own colour would not pass: at alpha 0.45 its strongest channel adds
    // only 0.45 * 0.13 * 255, about 15, to the pixel.
    EXPECT_FALSE(Near(PixelAt(0.5f, 0.5f), normal, 80));
}

TEST_F(UiRendering, ASliderFillsUpToItsValue) {
    auto& slider = canvas->AddChild("Fuel").AddComponent<engine::Slider>();
    slider.layout = kFull;
    slider.fillColor = {0, 1, 0, 1};
    slider.SetValue(0.25f);
    EXPECT_TRUE(Near(PixelAt(0.1f, 0.5f), Bytes({0, 1, 0, 1})));
    // Past the filled quarter the colour is not pinned down; it just has to be clearly different
    // from the fill.
    EXPECT_FALSE(Near(PixelAt(0.5f, 0.5f), Bytes({0, 1, 0, 1}), 60));
}

TEST_F(UiRendering, ATextInputShowsItsPlaceholderUntilSomethingIsTyped) {
    auto& input = canvas->AddChild("Name").AddComponent<engine::TextInput>();
    input.layout = kFull;
    input.placeholder = "WWWWWW";
    engine::FrameImage withPlaceholder = host->Capture();
    // Nothing but the placeholder changes between the two captures, so a difference in pixels
    // comes from its text.
    input.placeholder.clear();
    engine::FrameImage empty = host->Capture();
    EXPECT_NE(withPlaceholder.rgba, empty.rgba);
}

}  // namespace
