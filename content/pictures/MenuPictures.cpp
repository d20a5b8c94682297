// The menus' pictures: the coin and ribbon icons that stand beside prices
// and purses, the padlock on planets not yet open, the reputation medals,
// the cart that drives along the loading bar, the shade that gives panels
// light from above and the race controls' pad.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/pictures/Shapes.h"

namespace content::pictures {

namespace {
constexpr int kIconSize = 96;   // pixels; the menus draw them at 20 to 50
constexpr int kShadeSize = 64;  // pixels; stretched over whole panels
constexpr int kPadSize = 128;   // pixels; the race's controls draw it at about 160
constexpr int kCartSize = 192;  // pixels; the loading screen draws it at about 150
const engine::Color kWhite{1, 1, 1, 1};

// A coin seen face on: a disc with a groove around its face.
void Coin(Canvas& c) {
    c.Fill(
        [](Point p) {
            return Subtract(Circle(p, {0.5f, 0.5f}, 0.42f), Ring(p, {0.5f, 0.5f}, 0.3f, 0.035f));
        },
        kWhite);
}

// A prize ribbon: a rosette with two tails hanging below it.
void Ribbon(Canvas& c) {
    c.Fill(
        [](Point p) {
            float tails = Union(Triangle(p, {0.36f, 0.5f}, {0.5f, 0.55f}, {0.28f, 0.95f}),
                                Triangle(p, {0.64f, 0.5f}, {0.5f, 0.55f}, {0.72f, 0.95f}));
            float rosette =
                Subtract(Circle(p, {0.5f, 0.36f}, 0.28f), Ring(p, {0.5f, 0.36f}, 0.17f, 0.03f));
            return Union(tails, rosette);
        },
        kWhite);
}

// A padlock: a shackle looped over a body with a keyhole through it.
void Lock(Canvas& c) {
    c.Fill(
        [](Point p) {
            const float shackle = Ring(p, {0.5f, 0.38f}, 0.2f, 0.055f);
            const float body = Box(p, {0.5f, 0.66f}, 0.31f, 0.23f, 0.06f);
            const float keyhole =
                Union(Circle(p, {0.5f, 0.61f}, 0.065f), Box(p, {0.5f, 0.7f}, 0.028f, 0.09f));
            return Subtract(Union(shackle, body), keyhole);
        },
        kWhite);
}

// A planet's boss: a horned mask with slanted eyes and a grim mouth.
void BossMask(Canvas& c) {
    c.Fill(
        [](Point p) {
            auto horn = [](Point q) {
                return Triangle(q, {0.2f, 0.42f}, {0.36f, 0.3f}, {0.08f, 0.06f}) - 0.015f;
            };
            float head =
                Union(Circle(p, {0.5f, 0.5f}, 0.3f), Box(p, {0.5f, 0.7f}, 0.22f, 0.16f, 0.08f));
            float face = Union(head, Mirrored(p, horn));
            auto eye = [](Point q) {
                return Triangle(q, {0.28f, 0.46f}, {0.46f, 0.52f}, {0.32f, 0.58f});
            };
            float mouth = Box(p, {0.5f, 0.75f}, 0.12f, 0.03f, 0.01f);
            return Subtract(Subtract(face, Mirrored(p, eye)), mouth);
        },
        kWhite);
}

// A boss beaten: a crown with three points and a gem cut in its band.
void Crown(Canvas& c) {
    c.Fill(
        [](Point p) {
            float band = Box(p, {0.5f, 0.74f}, 0.36f, 0.09f, 0.02f);
            float points = Union(Triangle(p, {0.14f, 0.7f}, {0.42f, 0.7f}, {0.16f, 0.24f}),
                                 Triangle(p, {0.58f, 0.7f}, {0.86f, 0.7f}, {0.84f, 0.24f}));
            points = Union(points, Triangle(p, {0.3f, 0.7f}, {0.7f, 0.7f}, {0.5f, 0.16f}));
            float tips =
                Union(Union(Circle(p, {0.16f, 0.24f}, 0.05f), Circle(p, {0.84f, 0.24f}, 0.05f)),
                      Circle(p, {0.5f, 0.15f}, 0.055f));
            float gems =
                Union(Circle(p, {0.5f, 0.74f}, 0.045f),
                      Union(Circle(p, {0.3f, 0.74f}, 0.035f), Circle(p, {0.7f, 0.74f}, 0.035f)));
            return Subtract(Union(Union(band, points), tips), gems);
        },
        kWhite);
}

// A five-pointed star, point up, `outer` from its centre to each tip.
float Star(Point p, Point centre, float outer) {
    const float inner = outer * 0.45f;
    auto corner = [&](int i, float radius) {
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        return Point{centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
    };
    float star = 1;
    for (int tip = 0; tip < 10; tip += 2) {
        star = Union(star, Triangle(p, centre, corner(tip - 1, inner), corner(tip, outer)));
        star = Union(star, Triangle(p, centre, corner(tip, outer), corner(tip + 1, inner)));
    }
    return star;
}

// One reputation medal: two ribbon straps from the top edge down behind a
// disc with a raised rim and a star struck in its face.
struct MedalColours {
    engine::Color strap, stripe, rim, faceTop, faceBottom, star;
};
constexpr Point kMedalCentre{0.5f, 0.62f};

void Medal(Canvas& c, const MedalColours& colours, bool leftHalfOnly) {
    auto clip = [leftHalfOnly](float shape, Point p) {
        return leftHalfOnly ? std::max(shape, p.x - 0.5f) : shape;
    };
    auto strap = [](Point q, float radius) {
        return Segment(q, {0.3f, 0.04f}, {0.45f, 0.5f}, radius);
    };
    c.Fill([&](Point p) { return clip(Mirrored(p, [&](Point q) { return strap(q, 0.08f); }), p); },
           colours.strap);
    c.Fill([&](Point p) { return clip(Mirrored(p, [&](Point q) { return strap(q, 0.025f); }), p); },
           colours.stripe);
    c.Fill([&](Point p) { return clip(Circle(p, kMedalCentre, 0.34f), p); }, colours.rim);
    c.FillGradient([&](Point p) { return clip(Circle(p, kMedalCentre, 0.26f), p); },
                   colours.faceTop, colours.faceBottom, 0.36f, 0.88f);
    c.Fill([&](Point p) { return clip(Star(p, {0.5f, 0.63f}, 0.19f), p); }, colours.star);
}

// Earned: a gold medal on a red strap.
constexpr MedalColours kEarned{.strap = {0.82f, 0.16f, 0.2f, 1},
                               .stripe = {1, 0.9f, 0.55f, 1},
                               .rim = {0.76f, 0.5f, 0.08f, 1},
                               .faceTop = {1, 0.88f, 0.4f, 1},
                               .faceBottom = {0.93f, 0.66f, 0.14f, 1},
                               .star = {1, 0.97f, 0.78f, 1}};

void EarnedMedal(Canvas& c) { Medal(c, kEarned, false); }
// Half way to the next medal: the left half of the earned one, over the
// empty one beneath it.
void HalfMedal(Canvas& c) { Medal(c, kEarned, true); }
// Still to earn: the same medal as a dull slate outline, its star barely
// raised.
void EmptyMedal(Canvas& c) {
    Medal(c,
          {.strap = {0.3f, 0.32f, 0.4f, 1},
           .stripe = {0.38f, 0.4f, 0.48f, 1},
           .rim = {0.36f, 0.39f, 0.48f, 1},
           .faceTop = {0.2f, 0.22f, 0.3f, 1},
           .faceBottom = {0.15f, 0.17f, 0.24f, 1},
           .star = {0.26f, 0.28f, 0.37f, 1}},
          false);
}

// Opaque, from white at the top to a shadowed grey at the bottom, smoothly:
// a panel tinted with it reads lit from above.
void Shade(Canvas& c) {
    c.FillGradient(
        [](Point p) {
            return Box(p, {0.5f, 0.5f}, 1, 1);
        },
        {1, 1, 1, 1}, {0.68f, 0.68f, 0.68f, 1});
}

// The game's cart side on, nose to the right, in its own paint: the
// orange body over two big tyres, its roll cage with the driver's helmet,
// the spoiler at the back and the afterburner's flame.
void Cart(Canvas& c) {
    const engine::Color body{1, 0.55f, 0.15f, 1}, steel{0.25f, 0.27f, 0.32f, 1},
        tyre{0.1f, 0.1f, 0.12f, 1}, hub{0.72f, 0.74f, 0.78f, 1}, flame{1, 0.8f, 0.25f, 1};
    c.Fill(
        [](Point p) {
            return Union(Triangle(p, {0.16f, 0.5f}, {0.16f, 0.62f}, {0.02f, 0.56f}),
                         Triangle(p, {0.16f, 0.53f}, {0.16f, 0.59f}, {0.07f, 0.56f}));
        },
        flame);
    c.Fill(
        [](Point p) {
            float cage = Union(Segment(p, {0.4f, 0.5f}, {0.44f, 0.32f}, 0.018f),
                               Segment(p, {0.44f, 0.32f}, {0.6f, 0.32f}, 0.018f));
            cage = Union(cage, Segment(p, {0.6f, 0.32f}, {0.66f, 0.5f}, 0.018f));
            float spoiler = Union(Segment(p, {0.2f, 0.5f}, {0.18f, 0.4f}, 0.015f),
                                  Box(p, {0.17f, 0.39f}, 0.07f, 0.02f, 0.01f));
            return Union(cage, spoiler);
        },
        steel);
    c.Fill([](Point p) { return Circle(p, {0.52f, 0.41f}, 0.055f); }, kWhite);
    // The deck, its nose sloping down to the front bumper.
    c.Fill(
        [](Point p) {
            return Union(Box(p, {0.5f, 0.56f}, 0.36f, 0.07f, 0.03f),
                         Triangle(p, {0.78f, 0.49f}, {0.95f, 0.58f}, {0.78f, 0.63f}));
        },
        body);
    for (float x : {0.29f, 0.75f}) {
        c.Fill([x](Point p) { return Circle(p, {x, 0.7f}, 0.14f); }, tyre);
        c.Fill([x](Point p) { return Circle(p, {x, 0.7f}, 0.055f); }, hub);
    }
}

// A control pad seen from a little above: a soft shadow under it, a dark
// rim, a face lit from the top with a bright lip along its top edge. The
// button's colour tints it.
void Pad(Canvas& c) {
    constexpr float kCorner = 0.2f;
    c.Fill(
        [](Point p) {
            return Box(p, {0.5f, 0.53f}, 0.47f, 0.46f, kCorner) - 0.02f;
        },
        {0, 0, 0, 0.3f});
    c.Fill(
        [](Point p) {
            return Box(p, {0.5f, 0.5f}, 0.46f, 0.46f, kCorner);
        },
        {0.42f, 0.42f, 0.42f, 1});
    auto face = [](Point p) { return Box(p, {0.5f, 0.5f}, 0.4f, 0.4f, kCorner - 0.05f); };
    c.FillGradient(face, {0.9f, 0.9f, 0.9f, 1}, {0.6f, 0.6f, 0.6f, 1}, 0.1f, 0.9f);
    // The lip: where the face meets a band along its top.
    c.Fill(
        [&](Point p) {
            return std::max(face(p), Box(p, {0.5f, 0.13f}, 0.5f, 0.05f));
        },
        {1, 1, 1, 0.4f});
}
}  // namespace

const std::vector<Recipe>& MenuIconRecipes() {
    static const std::vector<Recipe> recipes = {
        {"Ui/Coin", kIconSize, Coin},
        {"Ui/Ribbon", kIconSize, Ribbon},
        {"Ui/Lock", kIconSize, Lock},
        {"Ui/Boss", kIconSize, BossMask},
        {"Ui/BossBeaten", kIconSize, Crown},
        {"Ui/Cart", kCartSize, Cart},
        {"Ui/Medal", kIconSize, EarnedMedal},
        {"Ui/MedalHalf", kIconSize, HalfMedal},
        {"Ui/MedalEmpty", kIconSize, EmptyMedal},
    };
    return recipes;
}

const std::vector<Recipe>& ShadeRecipes() {
    static const std::vector<Recipe> recipes = {{"Ui/Shade", kShadeSize, Shade},
                                                {"Ui/Pad", kPadSize, Pad}};
    return recipes;
}

}  // namespace content::pictures
