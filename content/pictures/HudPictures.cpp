// The race HUD's icons: white shapes that the images tint, and the
// chequered finish flag.
#include <cmath>
#include <vector>

#include "content/pictures/Pictures.h"
#include "content/pictures/Shapes.h"

namespace content::pictures {

namespace {
constexpr int kIconSize = 128;  // pixels; the HUD draws them at 40 to 90
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBlack{0.05f, 0.05f, 0.07f, 1};
const engine::Color kShade{0, 0, 0, 0.55f};

void Clock(Canvas& c) {
    c.Fill([](Point p) { return Box(p, {0.5f, 0.1f}, 0.09f, 0.05f, 0.02f); }, kWhite);
    c.Fill([](Point p) { return Ring(p, {0.5f, 0.56f}, 0.34f, 0.09f); }, kWhite);
    c.Fill(
        [](Point p) {
            return Union(Segment(p, {0.5f, 0.56f}, {0.5f, 0.34f}, 0.045f),
                         Segment(p, {0.5f, 0.56f}, {0.66f, 0.64f}, 0.045f));
        },
        kWhite);
}

void Fuel(Canvas& c) {
    c.Fill(
        [](Point p) {
            float body = Box(p, {0.47f, 0.58f}, 0.3f, 0.36f, 0.07f);
            // The can's shoulder is cut away where the spout sits.
            body = Subtract(body, Triangle(p, {0.6f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.42f}));
            float spout = Segment(p, {0.7f, 0.3f}, {0.86f, 0.12f}, 0.055f);
            float handle = Box(p, {0.36f, 0.31f}, 0.1f, 0.035f, 0.03f);
            float cross = Union(Segment(p, {0.3f, 0.48f}, {0.64f, 0.82f}, 0.03f),
                                Segment(p, {0.64f, 0.48f}, {0.3f, 0.82f}, 0.03f));
            return Subtract(Subtract(Union(body, spout), handle), cross);
        },
        kWhite);
}

void Shield(Canvas& c) {
    c.Fill(
        [](Point p) {
            float top = Box(p, {0.5f, 0.34f}, 0.36f, 0.24f, 0.06f);
            float point = Triangle(p, {0.14f, 0.48f}, {0.86f, 0.48f}, {0.5f, 0.94f});
            float plus =
                Union(Box(p, {0.5f, 0.46f}, 0.05f, 0.18f), Box(p, {0.5f, 0.46f}, 0.18f, 0.05f));
            return Subtract(Union(top, point), plus);
        },
        kWhite);
}

void Gauge(Canvas& c) {
    c.Fill(
        [](Point p) {
            float dial =
                Subtract(Ring(p, {0.5f, 0.62f}, 0.36f, 0.09f), Box(p, {0.5f, 0.9f}, 0.5f, 0.2f));
            float needle = Segment(p, {0.5f, 0.62f}, {0.74f, 0.38f}, 0.045f);
            return Union(Union(dial, needle), Circle(p, {0.5f, 0.62f}, 0.08f));
        },
        kWhite);
}

void Arrow(Canvas& c, bool pointsRight) {
    c.Fill(
        [pointsRight](Point p) {
            if (pointsRight) p.x = 1 - p.x;
            return Triangle(p, {0.16f, 0.5f}, {0.78f, 0.14f}, {0.78f, 0.86f}) - 0.04f;
        },
        kWhite);
}

void Flag(Canvas& c) {
    c.Fill([](Point p) { return Segment(p, {0.16f, 0.08f}, {0.16f, 0.94f}, 0.045f); }, kWhite);
    c.Fill([](Point p) { return Box(p, {0.56f, 0.33f}, 0.36f, 0.24f); }, kWhite);
    constexpr int kColumns = 4, kRows = 3;
    c.Fill(
        [](Point p) {
            float d = 1;
            for (int row = 0; row < kRows; ++row) {
                for (int column = row % 2; column < kColumns; column += 2) {
                    Point centre{0.29f + 0.18f * column, 0.17f + 0.16f * row};
                    d = Union(d, Box(p, centre, 0.09f, 0.08f));
                }
            }
            return d;
        },
        kBlack);
}

// A cart's place on the progress bar: a disc with a dark rim.
void Marker(Canvas& c) {
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.5f}, 0.46f); }, kShade);
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.5f}, 0.36f); }, kWhite);
}

void Warning(Canvas& c) {
    c.Fill(
        [](Point p) {
            float sign = Triangle(p, {0.5f, 0.12f}, {0.92f, 0.86f}, {0.08f, 0.86f}) - 0.04f;
            float mark = Union(Segment(p, {0.5f, 0.38f}, {0.5f, 0.6f}, 0.05f),
                               Circle(p, {0.5f, 0.74f}, 0.055f));
            return Subtract(sign, mark);
        },
        kWhite);
}

// Giving up: a white flag on its pole.
void Surrender(Canvas& c) {
    c.Fill(
        [](Point p) {
            float pole = Segment(p, {0.22f, 0.08f}, {0.22f, 0.94f}, 0.045f);
            // The cloth ripples: its edges follow a gentle wave.
            float wave = 0.04f * std::sin(p.x * 11.0f);
            float cloth = Box({p.x, p.y - wave}, {0.56f, 0.32f}, 0.3f, 0.2f, 0.03f);
            return Union(pole, cloth);
        },
        kWhite);
}

const std::vector<Recipe> kRecipes = {
    {"Hud/Clock", kIconSize, Clock},
    {"Hud/Fuel", kIconSize, Fuel},
    {"Hud/Shield", kIconSize, Shield},
    {"Hud/Gauge", kIconSize, Gauge},
    {"Hud/ArrowLeft", kIconSize, [](Canvas& c) { Arrow(c, false); }},
    {"Hud/ArrowRight", kIconSize, [](Canvas& c) { Arrow(c, true); }},
    {"Hud/Flag", kIconSize, Flag},
    {"Hud/Marker", kIconSize, Marker},
    {"Hud/Warning", kIconSize, Warning},
    {"Hud/Surrender", kIconSize, Surrender},
};
}  // namespace

std::vector<std::string_view> PictureNames() {
    std::vector<std::string_view> names;
    for (const auto* recipes : {&kRecipes, &PortraitRecipes(), &MenuIconRecipes()})
        for (const Recipe& r : *recipes) names.push_back(r.name);
    return names;
}

std::optional<engine::Picture> DrawPicture(std::string_view name) {
    for (const auto* recipes : {&kRecipes, &PortraitRecipes(), &MenuIconRecipes(), &ShadeRecipes()})
        if (auto picture = DrawFrom(*recipes, name)) return picture;
    return std::nullopt;
}

}  // namespace content::pictures
