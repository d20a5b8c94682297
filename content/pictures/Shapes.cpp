/*
 * Draws pictures from signed distances: a shape function tells how far a point lies from an
 * outline, negative inside, in a unit square with y growing downward. Union, Subtract and Mirrored
 * combine such distances. A recipe's draw function hands shapes to Fill or FillGradient; both go
 * through Paint, which lays colour over the pixels already there, so the order of fills matters.
 * DrawFrom runs the named recipe on a fresh canvas.
 */
#include "content/pictures/Shapes.h"

#include <algorithm>
#include <cmath>

namespace content::pictures {

namespace {
float Length(float x, float y) { return std::sqrt(x * x + y * y); }
float Cross(Point a, Point b, Point p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

float Circle(Point p, Point c, float radius) { return Length(p.x - c.x, p.y - c.y) - radius; }

float Box(Point p, Point c, float halfWidth, float halfHeight, float corner) {
    // Measured from a box shrunk by the corner radius, which is taken off again at the end to
    // round the corners; the corner must not exceed either half size.
    float dx = std::abs(p.x - c.x) - (halfWidth - corner);
    float dy = std::abs(p.y - c.y) - (halfHeight - corner);
    float outside = Length(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - corner;
}

float Segment(Point p, Point a, Point b, float radius) {
    float bx = b.x - a.x, by = b.y - a.y;
    float t = std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(p.x - a.x - bx * t, p.y - a.y - by * t) - radius;
}

float Triangle(Point p, Point a, Point b, Point c) {
    // The inside test expects the cross products to be positive, so corners given in the opposite
    // turn are reordered first.
    if (Cross(a, b, c) < 0) std::swap(b, c);
    float edge = std::min({Segment(p, a, b, 0), Segment(p, b, c, 0), Segment(p, c, a, 0)});
    bool inside = Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
    return inside ? -edge : edge;
}

float Ring(Point p, Point c, float radius, float thickness) {
    return std::abs(Circle(p, c, radius)) - thickness * 0.5f;
}

float Union(float a, float b) { return std::min(a, b); }
// Negating a distance turns its shape inside out, so max keeps what is inside the first and
// outside the cut.
float Subtract(float from, float cut) { return std::max(from, -cut); }

float Mirrored(Point p, const std::function<float(Point)>& shape) {
    return Union(shape(p), shape({1 - p.x, p.y}));
}

Canvas::Canvas(int size) {
    picture_.width = picture_.height = size;
    picture_.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
}

void Canvas::Fill(const std::function<float(Point)>& shape, engine::Color colour) {
    Paint(shape, [colour](Point) { return colour; });
}

void Canvas::FillGradient(const std::function<float(Point)>& shape, engine::Color top,
                          engine::Color bottom, float y0, float y1) {
    Paint(shape, [=](Point p) {
        return engine::Color::Lerp(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f));
    });
}

void Canvas::Paint(const std::function<float(Point)>& shape,
                   const std::function<engine::Color(Point)>& colourAt) {
    const int size = picture_.width;
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Point p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
            // Turns distance in pixels into coverage: 0.5 on the outline, 1 from half a pixel
            // inside, 0 from half a pixel outside, which smooths the edge.
            const float inside = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
            if (inside <= 0) continue;
            const engine::Color colour = colourAt(p);
            const float cover = inside * colour.a;
            if (cover <= 0) continue;
            uint8_t* px = &picture_.rgba[(static_cast<size_t>(y) * size + x) * 4];
            // "Over" in straight alpha.
            float below = px[3] / 255.0f;
            float alpha = cover + below * (1 - cover);
            const float channels[3] = {colour.r, colour.g, colour.b};
            for (int i = 0; i < 3; ++i) {
                // Dividing by alpha undoes the weighting: half-covered white on an empty pixel
                // gives (1 * 0.5 + 0) / 0.5 = 1, so soft edges do not darken. The cover check
                // above keeps alpha above 0.
                float mixed = (channels[i] * cover + px[i] / 255.0f * below * (1 - cover)) / alpha;
                px[i] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
            }
            px[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
}

std::optional<engine::Picture> DrawFrom(const std::vector<Recipe>& recipes, std::string_view name) {
    for (const Recipe& r : recipes) {
        if (r.name != name) continue;
        Canvas canvas(r.size);
        r.draw(canvas);
        return canvas.Take();
    }
    return std::nullopt;
}

}  // namespace content::pictures
