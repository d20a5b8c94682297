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

// A jerrycan: its handle over the left shoulder, the spout on the right,
// the cross pressed into its side.
void Fuel(Canvas& c) {
    c.Fill(
        [](Point p) {
            float body = Box(p, {0.46f, 0.6f}, 0.3f, 0.33f, 0.08f);
            // The right shoulder slopes up to the spout.
            body = Subtract(body, Triangle(p, {0.56f, 0.2f}, {0.82f, 0.2f}, {0.82f, 0.44f}));
            float handle = Subtract(Box(p, {0.34f, 0.22f}, 0.17f, 0.09f, 0.05f),
                                    Box(p, {0.34f, 0.21f}, 0.1f, 0.035f, 0.03f));
            float spout = Union(Segment(p, {0.64f, 0.36f}, {0.8f, 0.17f}, 0.05f),
                                Box(p, {0.82f, 0.13f}, 0.07f, 0.04f, 0.02f));
            float cross = Union(Segment(p, {0.3f, 0.46f}, {0.62f, 0.78f}, 0.028f),
                                Segment(p, {0.62f, 0.46f}, {0.3f, 0.78f}, 0.028f));
            return Union(Subtract(body, cross), Union(handle, spout));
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

// The drive controls' icons. The brake: a drilled disc on its hub, gripped
// at the top right by its calliper.
void Brake(Canvas& c) {
    static constexpr Point kCentre{0.45f, 0.56f};
    constexpr float kCalliperAngle = -0.9f;  // radians from the right, upward
    auto calliper = [](Point p) {
        const float cs = std::cos(kCalliperAngle), sn = std::sin(kCalliperAngle);
        const float dx = p.x - kCentre.x, dy = p.y - kCentre.y;
        // Across the rim (along the tangent) and out from the centre.
        const float along = -dx * sn + dy * cs, out = dx * cs + dy * sn;
        return Box({along, out}, {0, 0.33f}, 0.17f, 0.1f, 0.05f);
    };
    c.Fill(
        [&](Point p) {
            float disc = Subtract(Circle(p, kCentre, 0.38f), Circle(p, kCentre, 0.15f));
            for (int i = 0; i < 10; ++i) {
                const float a = 0.6283f * static_cast<float>(i);
                disc = Subtract(
                    disc,
                    Circle(p, {kCentre.x + 0.27f * std::cos(a), kCentre.y + 0.27f * std::sin(a)},
                           0.032f));
            }
            float hub = Subtract(Circle(p, kCentre, 0.1f), Circle(p, kCentre, 0.035f));
            // A gap of the background round the calliper sets it off the disc.
            return Union(Subtract(disc, calliper(p) - 0.035f), hub);
        },
        kWhite);
    c.Fill(calliper, kWhite);
}

// The accelerator: a tall ribbed pedal hinged at the floor.
void Accelerator(Canvas& c) {
    c.Fill(
        [](Point p) {
            float pad = Box(p, {0.5f, 0.48f}, 0.2f, 0.38f, 0.06f);
            for (int i = 0; i < 4; ++i)
                pad = Subtract(pad, Box(p, {0.5f, 0.26f + 0.14f * i}, 0.13f, 0.025f));
            float hinge = Box(p, {0.5f, 0.92f}, 0.3f, 0.04f, 0.03f);
            return Union(pad, hinge);
        },
        kWhite);
}

// The afterburner: a flame with its hot core inside it.
void Flame(Canvas& c) {
    auto tongue = [](Point p, float width, float tipY) {
        float bulb = Circle(p, {0.5f, 0.66f}, width);
        float tip = Triangle(p, {0.5f - width * 0.94f, 0.58f}, {0.5f + width * 0.94f, 0.58f},
                             {0.5f + 0.06f, tipY});
        return Union(bulb, tip);
    };
    c.Fill(
        [&](Point p) {
            float outer = Union(tongue(p, 0.28f, 0.04f),
                                Triangle(p, {0.22f, 0.62f}, {0.36f, 0.5f}, {0.16f, 0.3f}));
            return Subtract(outer, tongue(p, 0.16f, 0.3f) - 0.04f);
        },
        kWhite);
    c.Fill([&](Point p) { return tongue(p, 0.14f, 0.34f); }, kWhite);
}

// Tilting back (the nose up) or forward: an arrow round the cart's middle.
void Tilt(Canvas& c, bool forward) {
    c.Fill(
        [forward](Point p) {
            if (forward) p.x = 1 - p.x;
            float arc =
                Subtract(Ring(p, {0.5f, 0.6f}, 0.3f, 0.1f), Box(p, {0.5f, 0.95f}, 0.6f, 0.32f));
            float head = Triangle(p, {0.06f, 0.56f}, {0.34f, 0.56f}, {0.2f, 0.86f});
            return Union(arc, head);
        },
        kWhite);
}

// A jump: an arrow rising off the ground.
void Jump(Canvas& c) {
    c.Fill(
        [](Point p) {
            float head = Triangle(p, {0.5f, 0.08f}, {0.82f, 0.44f}, {0.18f, 0.44f}) - 0.02f;
            float stem = Box(p, {0.5f, 0.58f}, 0.11f, 0.16f);
            float ground = Box(p, {0.5f, 0.88f}, 0.38f, 0.045f, 0.03f);
            return Union(Union(head, stem), ground);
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
    {"Hud/Brake", kIconSize, Brake},
    {"Hud/Accelerator", kIconSize, Accelerator},
    {"Hud/Flame", kIconSize, Flame},
    {"Hud/TiltBack", kIconSize, [](Canvas& c) { Tilt(c, false); }},
    {"Hud/TiltForward", kIconSize, [](Canvas& c) { Tilt(c, true); }},
    {"Hud/Jump", kIconSize, Jump},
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
