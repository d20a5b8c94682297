/*
 * Checks how canvas layouts become pixels and in what order widgets are drawn. The first tests are
 * plain arithmetic: a scale for the screen, then rectangles resolved from anchors, offset, size
 * and pivot against a parent rectangle. Layout values are in reference pixels with y running
 * upward, while resolved rectangles are in screen pixels with y running down from the top. The
 * fixture tests build object trees in a scene, run Build and then read the element list or look up
 * one object's element.
 */
#include <gtest/gtest.h>

#include "engine/render/UiLayout.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::RectLayout;
using engine::ScreenRect;

// Leaves room for expected values written to three decimals, such as 626.667.
constexpr float kTolerance = 0.01f;  // pixels

// A failure is reported at a line in here, so the loops over screens set SCOPED_TRACE to tell
// which screen it was.
void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, kTolerance);
    EXPECT_NEAR(r.y, y, kTolerance);
    EXPECT_NEAR(r.width, w, kTolerance);
    EXPECT_NEAR(r.height, h, kTolerance);
}

struct Screen {
    const char* name;
    float width, height;
    float scale;  // of a 1920 x 1080 reference canvas
};

const Screen kScreens[] = {
    {"16:9", 1280, 720, 2.0f / 3.0f},    // the reference shape: uniform scaling
    {"21:9", 2560, 1080, 1.0f},          // wider: height decides, the canvas grows sideways
    {"4:3", 1024, 768, 1024.0f / 1920},  // taller: width decides, the canvas grows upward
};

// The expected scale is the smaller of the two ratios to the reference, so neither direction is
// cut off. For 1024 x 768 they are 1024 / 1920 = 0.533 and 768 / 1080 = 0.711, and 0.533 counts.
TEST(CanvasScale, FitsTheWholeReferenceOnTheScreen) {
    engine::Canvas canvas;
    for (const Screen& s : kScreens) {
        EXPECT_NEAR(engine::CanvasScale(canvas, s.width, s.height), s.scale, 1e-6f) << s.name;
    }
}

// A drive control in the bottom-right corner, 40 reference pixels in from
// both edges, keeps to the corner and its size on every screen shape.
TEST(ResolveRect, KeepsACornerControlInItsCornerOnEveryScreenShape) {
    const RectLayout corner{.anchorMinX = 1,
                            .anchorMinY = 0,
                            .anchorMaxX = 1,
                            .anchorMaxY = 0,
                            .x = -40,
                            .y = 40,
                            .width = 200,
                            .height = 100,
                            .pivotX = 1,
                            .pivotY = 0};
    struct Row {
        Screen screen;
        float x, y, w, h;
    };
    // On the first screen the right edge is 1280 - 40 * 2/3 = 1253.333, and taking off the width
    // of 133.333 gives x = 1120. The bottom edge is 720 - 26.667 = 693.333, and taking off the
    // height of 66.667 gives y = 626.667, as the result holds the top-left corner.
    const Row rows[] = {
        {kScreens[0], 1120, 626.667f, 133.333f, 66.667f},
        {kScreens[1], 2320, 940, 200, 100},
        {kScreens[2], 896, 693.333f, 106.667f, 53.333f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen.name);
        ScreenRect screen{0, 0, row.screen.width, row.screen.height};
        ExpectRect(engine::ResolveRect(corner, screen, row.screen.scale), row.x, row.y, row.w,
                   row.h);
    }
}

TEST(ResolveRect, CentresAPointAnchoredWidgetAndKeepsItsShape) {
    // Only the size is given: the expected rectangle relies on anchors and pivot defaulting to the
    // middle.
    const RectLayout centred{.width = 600, .height = 300};
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        ScreenRect r = engine::ResolveRect(centred, {0, 0, s.width, s.height}, s.scale);
        ExpectRect(r, s.width / 2 - 300 * s.scale, s.height / 2 - 150 * s.scale, 600 * s.scale,
                   300 * s.scale);
    }
}

TEST(ResolveRect, StretchedAnchorsWithNoExtraSizeFillTheParent) {
    // With the anchors apart, width and height are added to the span between them, so zero gives
    // exactly the parent's size.
    const RectLayout full{.anchorMinX = 0,
                          .anchorMinY = 0,
                          .anchorMaxX = 1,
                          .anchorMaxY = 1,
                          .width = 0,
                          .height = 0};
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        ExpectRect(engine::ResolveRect(full, {0, 0, s.width, s.height}, s.scale), 0, 0, s.width,
                   s.height);
    }
}

TEST(ResolveRect, AStripAlongTheTopSpansTheWidthAtItsOwnHeight) {
    // The pivot at the top hangs the strip downward from the screen's edge; with the default
    // middle pivot half of it would lie above the screen.
    const RectLayout strip{.anchorMinX = 0,
                           .anchorMinY = 1,
                           .anchorMaxX = 1,
                           .anchorMaxY = 1,
                           .width = 0,
                           .height = 120,
                           .pivotY = 1};
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        ExpectRect(engine::ResolveRect(strip, {0, 0, s.width, s.height}, s.scale), 0, 0, s.width,
                   120 * s.scale);
    }
}

TEST(ResolveRect, PlacesAChildInsideItsParentsRectangle) {
    const RectLayout topLeft{.anchorMinX = 0,
                             .anchorMinY = 1,
                             .anchorMaxX = 0,
                             .anchorMaxY = 1,
                             .x = 10,
                             .y = -10,
                             .width = 20,
                             .height = 20,
                             .pivotX = 0,
                             .pivotY = 1};
    // The offset is scaled but the parent's position is not: x = 100 + 10 * 2 and y = 200 + 10 *
    // 2.
    ExpectRect(engine::ResolveRect(topLeft, {100, 200, 300, 400}, 2), 120, 220, 40, 40);
}

class CanvasLayout : public EngineFixture {
  protected:
    engine::GameObject& MakeCanvas(const char* name, int order) {
        auto& o = scene->CreateRoot(name);
        o.AddComponent<engine::Canvas>().sortingOrder = order;
        return o;
    }
    // The parameter hides the fixture's layout member in here.
    engine::Image& MakeImage(engine::GameObject& parent, const char* name, RectLayout layout = {}) {
        auto& image = parent.AddChild(name).AddComponent<engine::Image>();
        image.layout = layout;
        return image;
    }
    // Builds afresh on each call, so changes made to the scene beforehand count. The names come
    // out in drawing order, and objects without a widget, such as the canvases made here, are not
    // among them.
    std::vector<std::string> Names() {
        layout.Build(engine, 1920, 1080);
        std::vector<std::string> names;
        for (const auto& e : layout.elements()) names.push_back(e.object->name());
        return names;
    }
    engine::UiLayout layout;
};

TEST_F(CanvasLayout, DrawsCanvasesBySortingOrderAndEachTreeParentsFirst) {
    // Made first but sorted last, so drawing in order of creation would fail.
    auto& top = MakeCanvas("Top", 5);
    auto& bottom = MakeCanvas("Bottom", -1);
    auto& panel = bottom.AddChild("Panel");  // no widget: a plain group
    MakeImage(panel, "Back");
    MakeImage(panel, "Front");
    MakeImage(top, "Popup");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Back", "Front", "Popup"}));
}

TEST_F(CanvasLayout, LeavesOutObjectsSwitchedOffAndWhatIsBelowThem) {
    auto& canvas = MakeCanvas("Canvas", 0);
    auto& hidden = MakeImage(canvas, "Hidden");
    MakeImage(hidden.gameObject(), "Inside");
    MakeImage(canvas, "Shown");
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(Names(), std::vector<std::string>{"Shown"});
}

TEST_F(CanvasLayout, MultipliesCanvasGroupAlphasDownTheTree) {
    auto& canvas = MakeCanvas("Canvas", 0);
    auto& outer = MakeImage(canvas, "Outer");
    outer.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& inner = MakeImage(outer.gameObject(), "Inner");
    inner.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.4f;
    MakeImage(inner.gameObject(), "Leaf");
    layout.Build(engine, 1920, 1080);
    EXPECT_FLOAT_EQ(layout.Find(outer.gameObject())->alpha, 0.5f);
    // Leaf has no group of its own and gets 0.5 * 0.4 from the two above it.
    EXPECT_FLOAT_EQ(layout.Find(*inner.gameObject().FindChild("Leaf"))->alpha, 0.2f);
}

TEST_F(CanvasLayout, ANestedCanvasIsPartOfItsParentsTree) {
    auto& outer = MakeCanvas("Outer", 10);
    auto& nested = outer.AddChild("Nested");
    // If this order counted, Inside would come before OtherImage, as -10 is below 0; the outer
    // canvas's 10 decides instead.
    nested.AddComponent<engine::Canvas>().sortingOrder = -10;
    MakeImage(nested, "Inside");
    MakeCanvas("Other", 0);
    MakeImage(*engine.Find("Other"), "OtherImage");
    EXPECT_EQ(Names(), (std::vector<std::string>{"OtherImage", "Inside"}));
}

}  // namespace
