// The menus' pictures: the coin and ribbon icons that stand beside prices
// and purses, the padlock on planets not yet open, and the shade that gives panels light from
// above.
#include <vector>

#include "content/pictures/Shapes.h"

namespace content::pictures {

namespace {
constexpr int kIconSize = 96;   // pixels; the menus draw them at 20 to 50
constexpr int kShadeSize = 64;  // pixels; stretched over whole panels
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

// Opaque, from white at the top to a shadowed grey at the bottom, in rows
// too fine to see as steps: a panel tinted with it reads lit from above.
void Shade(Canvas& c) {
    constexpr float kTop = 1, kBottom = 0.68f;
    const float row = 1.0f / kShadeSize;
    for (int y = 0; y < kShadeSize; ++y) {
        const float t = static_cast<float>(y) / (kShadeSize - 1);
        const float light = kTop + (kBottom - kTop) * t;
        const float middle = (static_cast<float>(y) + 0.5f) * row;
        // Each row overlaps the next by half a pixel, so no seam shows.
        c.Fill([=](Point p) { return Box(p, {0.5f, middle}, 1, row); }, {light, light, light, 1});
    }
}
}  // namespace

const std::vector<Recipe>& MenuIconRecipes() {
    static const std::vector<Recipe> recipes = {
        {"Ui/Coin", kIconSize, Coin},
        {"Ui/Ribbon", kIconSize, Ribbon},
        {"Ui/Lock", kIconSize, Lock},
    };
    return recipes;
}

const std::vector<Recipe>& ShadeRecipes() {
    static const std::vector<Recipe> recipes = {{"Ui/Shade", kShadeSize, Shade}};
    return recipes;
}

}  // namespace content::pictures
