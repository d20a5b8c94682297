// The story's portraits, one per speaker ("Sprite/Characters/<Name>"): each
// drawn in white and greys, which the message box tints with the speaker's
// colour, with dark features that stay dark.
#include <functional>
#include <vector>

#include "content/pictures/Pictures.h"
#include "content/pictures/Shapes.h"

namespace content::pictures {

namespace {
constexpr int kPortraitSize = 256;  // pixels; the message box shows them at 260
const engine::Color kSkin{1, 1, 1, 1};
const engine::Color kLight{0.78f, 0.78f, 0.78f, 1};
const engine::Color kMid{0.55f, 0.55f, 0.55f, 1};
const engine::Color kDark{0.05f, 0.05f, 0.07f, 1};
const engine::Color kBackdrop{0.3f, 0.3f, 0.3f, 1};

// The disc stops 0.02 short of the picture's edges, about 5 of the 256 pixels, so its soft rim is
// not cut off. The corners stay transparent, as the canvas starts out.
void Backdrop(Canvas& c) {
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.5f}, 0.48f); }, kBackdrop);
}

// The backdrop and a face on it, in the colour the speaker's tint takes.
void Face(Canvas& c, const std::function<float(Point)>& face) {
    Backdrop(c);
    c.Fill(face, kSkin);
}

// The courier drone: one big lens, an antenna and two rotors.
void Mimo(Canvas& c) {
    Backdrop(c);
    c.Fill(
        [](Point p) {
            float antenna = Union(Segment(p, {0.5f, 0.1f}, {0.5f, 0.24f}, 0.02f),
                                  Circle(p, {0.5f, 0.09f}, 0.045f));
            float arms = Segment(p, {0.14f, 0.5f}, {0.86f, 0.5f}, 0.025f);
            // Only the left rotor is described, x from 0.05 to 0.21; Mirrored adds the right one
            // from 0.79 to 0.95.
            float rotors = Mirrored(p, [](Point q) {
                return Box(q, {0.13f, 0.44f}, 0.08f, 0.022f, 0.02f);
            });
            return Union(Union(antenna, arms), Union(rotors, Circle(p, {0.5f, 0.52f}, 0.28f)));
        },
        kSkin);
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.5f}, 0.15f); }, kDark);
    c.Fill([](Point p) { return Ring(p, {0.5f, 0.5f}, 0.1f, 0.022f); }, kMid);
    c.Fill([](Point p) { return Circle(p, {0.45f, 0.45f}, 0.035f); }, kSkin);
    c.Fill([](Point p) { return Box(p, {0.5f, 0.72f}, 0.08f, 0.014f, 0.01f); }, kDark);
}

// Frigia's champion: a racing helmet with a wide visor and a frost crest.
void Kiru(Canvas& c) {
    Backdrop(c);
    c.Fill(
        [](Point p) {
            return Union(Circle(p, {0.5f, 0.47f}, 0.31f),
                         Box(p, {0.5f, 0.7f}, 0.26f, 0.12f, 0.07f));
        },
        kSkin);
    c.Fill([](Point p) { return Box(p, {0.5f, 0.24f}, 0.035f, 0.1f, 0.03f); }, kMid);
    c.Fill([](Point p) { return Box(p, {0.5f, 0.52f}, 0.24f, 0.09f, 0.08f); }, kDark);
    c.Fill([](Point p) { return Segment(p, {0.34f, 0.48f}, {0.46f, 0.48f}, 0.012f); }, kMid);
    // A snowflake on the helmet's side.
    c.Fill(
        [](Point p) {
            // Three strokes, each about 0.14 long, cross here 60 degrees apart. The centre lies
            // 0.31 from the helmet's, on its rim, so the flake needs a grey that shows on both the
            // white and the backdrop.
            const Point centre{0.76f, 0.3f};
            float a = Segment(p, {0.76f, 0.23f}, {0.76f, 0.37f}, 0.012f);
            float b = Segment(p, {0.7f, 0.265f}, {0.82f, 0.335f}, 0.012f);
            float d = Segment(p, {0.7f, 0.335f}, {0.82f, 0.265f}, 0.012f);
            return Union(Union(a, b), Union(d, Circle(p, centre, 0.02f)));
        },
        kMid);
}

// The dune lord: a head wrap, goggles pushed up, and a grin wider than him.
void Duno(Canvas& c) {
    Face(c, [](Point p) { return Box(p, {0.5f, 0.56f}, 0.31f, 0.25f, 0.2f); });
    c.Fill(
        [](Point p) {
            float wrap = Box(p, {0.5f, 0.3f}, 0.33f, 0.09f, 0.05f);
            // The tail starts inside the wrap, so the two join. Its upper tip lies 0.55 from the
            // middle, past the backdrop's radius of 0.48, and stands out over the transparent
            // corner.
            float tail = Triangle(p, {0.8f, 0.3f}, {0.96f, 0.2f}, {0.94f, 0.42f});
            return Union(wrap, tail);
        },
        kLight);
    c.Fill(
        [](Point p) {
            return Mirrored(p, [](Point q) { return Ring(q, {0.38f, 0.3f}, 0.07f, 0.02f); });
        },
        kDark);
    c.Fill(
        [](Point p) {
            float eyes = Mirrored(p, [](Point q) { return Circle(q, {0.38f, 0.5f}, 0.04f); });
            // The box spans y 0.42 to 0.62 and is wider than the circle, so only the circle's part
            // below 0.62 is left as the grin. The eyes lie within that box and are joined after
            // the cut, which would otherwise erase them.
            float grin =
                Subtract(Circle(p, {0.5f, 0.6f}, 0.18f), Box(p, {0.5f, 0.52f}, 0.22f, 0.1f));
            return Union(eyes, grin);
        },
        kDark);
    c.Fill([](Point p) { return Box(p, {0.5f, 0.645f}, 0.13f, 0.02f, 0.01f); }, kSkin);
}

// The quiet one of Selenia: a hood, eyes closed, a crescent on the brow.
void Luma(Canvas& c) {
    Backdrop(c);
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.54f}, 0.38f); }, kMid);
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.57f}, 0.25f); }, kSkin);
    c.Fill(
        [](Point p) {
            // The cut circle is shifted up and to the right and reaches past the first one's rim
            // there, so the crescent opens that way and is thickest at the lower left.
            return Subtract(Circle(p, {0.5f, 0.24f}, 0.07f), Circle(p, {0.54f, 0.215f}, 0.06f));
        },
        kSkin);
    c.Fill(
        [](Point p) {
            // The box removes the ring down to y = 0.545, leaving the lower arc as a lowered lid.
            // The x values 0.41 and 0.59 lie equally far from the middle.
            auto closedEye = [p](float x) {
                return Subtract(Ring(p, {x, 0.54f}, 0.05f, 0.012f),
                                Box(p, {x, 0.5f}, 0.07f, 0.045f));
            };
            float mouth = Segment(p, {0.47f, 0.69f}, {0.53f, 0.69f}, 0.01f);
            return Union(Union(closedEye(0.41f), closedEye(0.59f)), mouth);
        },
        kDark);
}

// Miasma's champion: spiked hair, a scowl, and a gas mask with two filters.
void Vexa(Canvas& c) {
    Backdrop(c);
    c.Fill(
        [](Point p) {
            // The spikes go on before the head, which then hides most of their bases.
            float spikes = Union(Triangle(p, {0.26f, 0.3f}, {0.36f, 0.08f}, {0.46f, 0.24f}),
                                 Triangle(p, {0.42f, 0.22f}, {0.56f, 0.04f}, {0.62f, 0.24f}));
            return Union(spikes, Triangle(p, {0.56f, 0.24f}, {0.72f, 0.1f}, {0.76f, 0.32f}));
        },
        kMid);
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.46f}, 0.28f); }, kSkin);
    c.Fill(
        [](Point p) {
            float eyes = Mirrored(p, [](Point q) {
                return Box(q, {0.39f, 0.43f}, 0.065f, 0.02f, 0.02f);
            });
            float brows = Mirrored(p, [](Point q) {
                // y grows downward, so the brow's inner end at 0.38 is lower than its outer end at
                // 0.34: that slope makes the scowl.
                return Segment(q, {0.3f, 0.34f}, {0.45f, 0.38f}, 0.018f);
            });
            return Union(eyes, brows);
        },
        kDark);
    c.Fill([](Point p) { return Box(p, {0.5f, 0.63f}, 0.19f, 0.12f, 0.08f); }, kMid);
    c.Fill(
        [](Point p) {
            return Mirrored(p, [](Point q) { return Circle(q, {0.31f, 0.72f}, 0.09f); });
        },
        kLight);
    c.Fill(
        [](Point p) {
            return Mirrored(p, [](Point q) { return Ring(q, {0.31f, 0.72f}, 0.05f, 0.014f); });
        },
        kDark);
}

// Rubra's ramp builder: a cap, welding goggles and a big moustache.
void Ruko(Canvas& c) {
    Face(c, [](Point p) { return Box(p, {0.5f, 0.53f}, 0.25f, 0.29f, 0.1f); });
    c.Fill(
        [](Point p) {
            return Union(Box(p, {0.5f, 0.22f}, 0.27f, 0.07f, 0.05f),
                         Box(p, {0.64f, 0.28f}, 0.22f, 0.025f, 0.02f));
        },
        kLight);
    c.Fill(
        [](Point p) {
            float strap = Box(p, {0.5f, 0.42f}, 0.27f, 0.025f);
            return Union(strap, Mirrored(p, [](Point q) {
                             return Circle(q, {0.4f, 0.42f}, 0.075f);
                         }));
        },
        kDark);
    c.Fill(
        [](Point p) {
            // Written out twice instead of mirrored: each glint sits 0.02 left of and above its
            // lens's centre, as if lit from one side, while mirroring 0.38 would give 0.62.
            return Union(Circle(p, {0.38f, 0.4f}, 0.022f), Circle(p, {0.58f, 0.4f}, 0.022f));
        },
        kMid);
    c.Fill(
        [](Point p) {
            // The two circles just touch at x = 0.5, since 0.43 + 0.07 = 0.5. The box then takes
            // off everything above y = 0.6, which flattens the top.
            float moustache = Mirrored(p, [](Point q) { return Circle(q, {0.43f, 0.64f}, 0.07f); });
            return Subtract(moustache, Box(p, {0.5f, 0.56f}, 0.2f, 0.04f));
        },
        kMid);
}

// The Ring itself: a broken halo around a single slit of an eye.
void Xilo(Canvas& c) {
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.5f}, 0.48f); }, kDark);
    c.Fill(
        [](Point p) {
            // The box is as wide as the picture but only 0.07 high, so it breaks the ring at its
            // left and right and leaves two arcs.
            return Subtract(Ring(p, {0.5f, 0.5f}, 0.4f, 0.035f),
                            Box(p, {0.5f, 0.5f}, 0.5f, 0.035f));
        },
        kSkin);
    c.Fill(
        [](Point p) {
            float moons = Union(Circle(p, {0.22f, 0.24f}, 0.03f), Circle(p, {0.8f, 0.74f}, 0.03f));
            // The eye's disc has radius 0.2; the grey one of radius 0.15 painted next leaves a
            // light band 0.05 wide around the slit.
            return Union(moons, Circle(p, {0.5f, 0.5f}, 0.2f));
        },
        kLight);
    c.Fill([](Point p) { return Circle(p, {0.5f, 0.5f}, 0.15f); }, kBackdrop);
    c.Fill([](Point p) { return Box(p, {0.5f, 0.5f}, 0.03f, 0.11f, 0.03f); }, kSkin);
}

}  // namespace

const std::vector<Recipe>& PortraitRecipes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. DrawFrom takes the first match, so a name must appear only once.
    static const std::vector<Recipe> portraits = {
        {"Sprite/Characters/Mimo", kPortraitSize, Mimo},
        {"Sprite/Characters/Kiru", kPortraitSize, Kiru},
        {"Sprite/Characters/Duno", kPortraitSize, Duno},
        {"Sprite/Characters/Luma", kPortraitSize, Luma},
        {"Sprite/Characters/Vexa", kPortraitSize, Vexa},
        {"Sprite/Characters/Ruko", kPortraitSize, Ruko},
        {"Sprite/Characters/Xilo", kPortraitSize, Xilo},
    };
    return portraits;
}

}  // namespace content::pictures
