#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/PictureProvider.h"

// Shapes as signed distances (negative inside), in a picture's own units:
// x right and y down from 0 to 1 across the picture.
namespace content::pictures {

struct Point {
    float x = 0, y = 0;
};

float Circle(Point p, Point centre, float radius);
// A rectangle with rounded corners, from its centre and half sizes.
float Box(Point p, Point centre, float halfWidth, float halfHeight, float corner = 0);
// A stroke from a to b, `radius` thick on either side.
float Segment(Point p, Point a, Point b, float radius);
// A triangle with its corners in any order.
float Triangle(Point p, Point a, Point b, Point c);
// A ring: the outline of a circle.
float Ring(Point p, Point centre, float radius, float thickness);

float Union(float a, float b);
// The shape and its mirror image across the picture's vertical middle: a
// pair of eyes from one eye.
float Mirrored(Point p, const std::function<float(Point)>& shape);
float Subtract(float from, float cut);

// Paints layers onto a square picture `size` pixels wide, edges smoothed over
// one pixel.
class Canvas {
  public:
    explicit Canvas(int size);
    // Paints `colour` where the shape's distance is below 0, over what is there.
    void Fill(const std::function<float(Point)>& shape, engine::Color colour);
    // Paints the shape in a colour running from `top` at height y0 to
    // `bottom` at y1, evenly in between and flat beyond: light from above.
    void FillGradient(const std::function<float(Point)>& shape, engine::Color top,
                      engine::Color bottom, float y0 = 0, float y1 = 1);
    engine::Picture Take() { return std::move(picture_); }

  private:
    void Paint(const std::function<float(Point)>& shape,
               const std::function<engine::Color(Point)>& colourAt);
    engine::Picture picture_;
};

// A named picture, painted on a square canvas `size` pixels wide.
struct Recipe {
    std::string_view name;
    int size;
    void (*draw)(Canvas& c);
};
// The picture of that name among `recipes`; nullopt when none has it.
std::optional<engine::Picture> DrawFrom(const std::vector<Recipe>& recipes, std::string_view name);
// The story's portraits, "Sprite/Characters/<Name>" for each speaker.
const std::vector<Recipe>& PortraitRecipes();
// The menus' icons: "Ui/Coin", "Ui/Ribbon", "Ui/Lock", the hub's boss
// button's "Ui/Boss" (still to beat) and "Ui/BossBeaten", the reputation
// medals "Ui/Medal" (earned), "Ui/MedalHalf" (its left half) and
// "Ui/MedalEmpty" (still to earn), and "Ui/Cart", the cart in its own
// colours, which the loading screen drives along its bar.
const std::vector<Recipe>& MenuIconRecipes();
// Whole-panel shades: "Ui/Shade", opaque from edge to edge, and "Ui/Pad",
// a control's face inside its rim with rounded corners.
const std::vector<Recipe>& ShadeRecipes();

}  // namespace content::pictures
