// One frame of a race on each planet, drawn offscreen as the window draws
// it: the sky, the backdrops, the ground and the cart each cover a region
// of their own colour, none of them flat, and the cart is large enough to
// read, at rest and pulled out with speed, and never behind a control.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/render/UiLayout.h"
#include "engine/window/WindowHost.h"
#include "tests/engine/window/Headless.h"
#include "tests/support/game/RaceFixture.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Region {
    std::string name;
    size_t pixels = 0;
    std::array<double, 3> mean{};
    std::array<double, 3> behind{};  // the mean of what shows there without it
    double spread = 0;               // RMS distance of its pixels from the mean, 0..255
    int left = kWidth, right = -1;
    int top = kHeight, bottom = -1;  // rows, from the top

    double WidthShare() const { return static_cast<double>(right - left + 1) / kWidth; }
};

class PlanetLooks : public ::testing::TestWithParam<const char*>, public TestRace {
  protected:
    PlanetLooks() {
        UseHeadlessDevicesUnlessTold();
        window = std::make_unique<engine::WindowHost>(
            engine, engine::WindowSettings{.width = kWidth, .height = kHeight, .hasSound = false});
    }

    // The pixels that change when the objects `hide` picks are switched
    // off: what they cover in the frame `full`.
    Region Covered(const std::string& name, const engine::FrameImage& full,
                   const std::function<std::vector<engine::GameObject*>()>& hide) {
        std::vector<engine::GameObject*> objects = hide();
        for (auto* o : objects) o->SetActive(false);
        const engine::FrameImage without = window->Capture();
        for (auto* o : objects) o->SetActive(true);
        Region r{.name = name};
        std::vector<size_t> changed;
        for (size_t i = 0; i < full.rgba.size(); i += 4) {
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(full.rgba[i + c] - without.rgba[i + c]);
            if (difference <= 24) continue;
            changed.push_back(i);
            const int x = static_cast<int>((i / 4) % kWidth);
            const int y = static_cast<int>((i / 4) / kWidth);
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y);
            for (int c = 0; c < 3; ++c) {
                r.mean[c] += full.rgba[i + c];
                r.behind[c] += without.rgba[i + c];
            }
        }
        r.pixels = changed.size();
        if (changed.empty()) return r;
        for (int c = 0; c < 3; ++c) {
            r.mean[c] /= static_cast<double>(changed.size());
            r.behind[c] /= static_cast<double>(changed.size());
        }
        for (size_t i : changed) {
            for (int c = 0; c < 3; ++c) r.spread += std::pow(full.rgba[i + c] - r.mean[c], 2);
        }
        r.spread = std::sqrt(r.spread / static_cast<double>(changed.size()));
        return r;
    }

    Region Cart(const engine::FrameImage& full) {
        return Covered("cart", full,
                       [&] { return std::vector{&engine.RequirePath("racing_cart_root")}; });
    }

    // The on-screen drive controls the cart covers part of, by name.
    std::vector<std::string> ControlsUnder(const Region& cart) const {
        engine::UiLayout layout;
        layout.Build(engine, kWidth, kHeight);
        std::vector<std::string> hidden;
        int laidOut = 0;
        for (const auto& button :
             engine.RequirePath("RacingCanvas/UnpausedUI/Buttons").children()) {
            const engine::UiElement* shown = layout.Find(*button);
            if (!shown) continue;
            ++laidOut;
            const engine::ScreenRect& r = shown->rect;
            if (r.x < static_cast<float>(cart.right) &&
                static_cast<float>(cart.left) < r.x + r.width &&
                r.y < static_cast<float>(cart.bottom) &&
                static_cast<float>(cart.top) < r.y + r.height)
                hidden.push_back(button->name());
        }
        EXPECT_GE(laidOut, 6) << "the drive controls are not on the screen";
        return hidden;
    }

    std::vector<engine::GameObject*> TrackChildren(const std::string& prefix) const {
        std::vector<engine::GameObject*> found;
        for (const auto& track : engine.RequirePath("RacingSceneObjects/Tracks").children()) {
            if (!track->name().ends_with("(Clone)")) continue;
            for (const auto& child : track->children()) {
                if (child->name().starts_with(prefix)) found.push_back(child.get());
            }
        }
        return found;
    }

    std::unique_ptr<engine::WindowHost> window;
};

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) +
                     std::pow(a[2] - b[2], 2));
}

TEST_P(PlanetLooks, SkyBackdropGroundAndCartEachShowInColoursOfTheirOwn) {
    SetUpRace(GetParam());
    StartAndRunCountdown();
    // At rest on the start line the cart is a twelfth of the screen across
    // or more, yet small enough that the way ahead shows, and clear of the
    // controls.
    const Region atRest = Cart(window->Capture());
    EXPECT_GE(atRest.WidthShare(), 0.08) << "the cart at rest spans too little of the screen";
    EXPECT_LE(atRest.WidthShare(), 0.12) << "the cart at rest hides the way ahead";
    EXPECT_TRUE(ControlsUnder(atRest).empty()) << "the cart stands behind a control";
    // Mid-race: a few seconds of driving, over the track's first dips; the
    // cart never runs behind a control.
    Press("GoButton");
    for (int second = 0; second < 4; ++second) {
        RunFor(1);
        const std::vector<std::string> hidden = ControlsUnder(Cart(window->Capture()));
        EXPECT_TRUE(hidden.empty())
            << "behind " << hidden.front() << " after " << second + 1 << " s";
    }
    const engine::FrameImage full = window->Capture();

    const Region regions[] = {
        Covered("sky", full, [&] { return TrackChildren("Sky"); }),
        Covered("backdrop", full, [&] { return TrackChildren("Backdrop"); }),
        Covered("ground", full, [&] { return TrackChildren("Ground"); }),
    };
    const double screen = static_cast<double>(kWidth) * kHeight;
    for (const Region& r : regions) {
        // Each takes a good part of the screen, and none is one flat colour.
        EXPECT_GT(static_cast<double>(r.pixels), 0.05 * screen) << r.name;
        EXPECT_GT(r.spread, 10.0) << r.name << " is flat";
    }
    // The lens frames the view high enough that the sky, between the top
    // of the screen and the skylines, takes more than an eighth of it (a
    // camera aimed at the cart alone left it 7 to 12 %).
    EXPECT_GT(static_cast<double>(regions[0].pixels), 0.13 * screen) << "too little sky";
    for (size_t a = 0; a < std::size(regions); ++a) {
        for (size_t b = a + 1; b < std::size(regions); ++b) {
            EXPECT_GT(Distance(regions[a].mean, regions[b].mean), 20.0)
                << regions[a].name << " and " << regions[b].name << " look alike";
        }
    }
    // The cart stands out from the ground and sky it covers.
    const Region cart = Cart(full);
    EXPECT_GT(cart.spread, 10.0) << "the cart is flat";
    EXPECT_GT(Distance(cart.mean, cart.behind), 40.0) << "the cart melts into what is behind it";
    // Pulled out with speed, it still spans 6 %.
    EXPECT_GE(cart.WidthShare(), 0.06) << "the cart spans too little of the screen";
    // Many colours in all, not a handful.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < full.rgba.size(); i += 4) {
        colours.insert((full.rgba[i] >> 3) << 10 | (full.rgba[i + 1] >> 3) << 5 |
                       full.rgba[i + 2] >> 3);
    }
    EXPECT_GT(colours.size(), 150u);
}

INSTANTIATE_TEST_SUITE_P(EveryPlanet, PlanetLooks,
                         ::testing::Values("ICE1", "SAND1", "MOON1", "POISON1", "MARS1", "RING1"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
