/*
 * Builds the meshes and materials of the scenery beside a track from one base colour and a random
 * generator that the caller owns. MakePropShape hands a mesh builder to the function for the
 * chosen prop, which adds its geometry around the origin and returns the size of its box, and then
 * finishes the mesh. Shades are written into the mesh through SetColor, while MakePropMaterial
 * sets surface traits alone. The generator is shared and advances with each draw, so adding,
 * dropping or reordering a draw changes the shapes made after it and, in AddProps, where props
 * stand.
 */
#include "content/tracks/SceneryProps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace content::tracks {

namespace {
using engine::Color;
using engine::Vector3;

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Scales the brightness and leaves alpha alone. Channels stop at 1, so a strong factor shifts the
// hue as well: at 1.4 a channel of 0.8 stops at 1 while one of 0.5 rises to 0.7.
Color Shade(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

float Uniform(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

// A lumpy boulder: a coarse sphere with every corner pushed in or out,
// faces flat, lighter on top.
Vector3 Rock(engine::MeshBuilder& b, Color color, std::mt19937& random) {
    constexpr int kSides = 7, kRings = 5;
    const float radius = Uniform(random, 0.8f, 2.2f), squash = Uniform(random, 0.5f, 0.8f);
    std::vector<Vector3> grid;
    for (int ring = 0; ring <= kRings; ++ring) {
        float lat = std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
        for (int side = 0; side < kSides; ++side) {
            float lon = kTau * static_cast<float>(side) / kSides;
            // The corners of a pole ring share one place, so they take no bump; separate bumps
            // would tear the pole open.
            float bump = ring == 0 || ring == kRings ? 1 : Uniform(random, 0.75f, 1.2f);
            grid.push_back(Vector3{std::sin(lat) * std::cos(lon), std::cos(lat) * squash,
                                   std::sin(lat) * std::sin(lon)} *
                               (radius * bump) +
                           Vector3{0, 0.55f * radius * squash, 0});
        }
    }
    // The wrap lets side 7 read side 0 again, which closes the boulder without a second column
    // whose bumps would differ.
    auto at = [&](int ring, int side) { return grid[ring * kSides + side % kSides]; };
    for (int ring = 0; ring < kRings; ++ring) {
        for (int side = 0; side < kSides; ++side) {
            Vector3 p[4] = {at(ring, side), at(ring, side + 1), at(ring + 1, side + 1),
                            at(ring + 1, side)};
            Vector3 middle = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
            // Taken from the boulder's centre rather than from the face's edges, because in the
            // pole rings two corners coincide and one of the two triangles has no area.
            Vector3 n = (middle - Vector3{0, 0.55f * radius * squash, 0}).Normalized();
            // From 0.85 for faces level or turned down to 1.15 for one facing straight up.
            b.SetColor(Shade(color, 0.85f + 0.3f * std::max(0.0f, n.y)));
            b.Triangle({p[0], p[1], p[2]}, {n, n, n});
            b.Triangle({p[0], p[2], p[3]}, {n, n, n});
        }
    }
    return {2.2f * radius, 1.3f * radius * squash, 2.2f * radius};
}

// A cluster of pointed six-sided crystals leaning out from the middle.
Vector3 Crystal(engine::MeshBuilder& b, Color color, std::mt19937& random) {
    const int count = 3 + static_cast<int>(random() % 3);
    float tallest = 0;
    for (int i = 0; i < count; ++i) {
        // Height is measured along the axis, so a leaning crystal ends lower: 5 m at a lean of
        // 0.45 rises about 4.6 m. The tallest height therefore still bounds the cluster.
        const float height = Uniform(random, 1.5f, 5.0f), lean = Uniform(random, -0.45f, 0.45f);
        const float turn = Uniform(random, 0, kTau);
        const Vector3 axis =
            Vector3{lean * std::cos(turn), 1, lean * std::sin(turn)}.Normalized() * height;
        b.SetColor(Shade(color, Uniform(random, 0.8f, 1.15f)));
        // The shaft takes four fifths of the axis and the point the rest; the point must start
        // with the shaft's end radius, 0.09 of the height, or a step shows at the joint.
        b.Frustum({0.3f * std::cos(turn), 0, 0.3f * std::sin(turn)}, axis * 0.8f,
                  0.22f * height * 0.45f, 0.2f * height * 0.45f, 6, false);
        b.Frustum(Vector3{0.3f * std::cos(turn), 0, 0.3f * std::sin(turn)} + axis * 0.8f,
                  axis * 0.2f, 0.2f * height * 0.45f, 0, 6, false);
        tallest = std::max(tallest, height);
    }
    return {2.5f, tallest, 2.5f};
}

// A saguaro: a ribbed trunk with one or two arms bent upward.
Vector3 Cactus(engine::MeshBuilder& b, Color color, std::mt19937& random) {
    const float height = Uniform(random, 3, 5.5f), r = 0.35f;
    b.SetColor(color);
    b.Frustum({0, 0, 0}, {0, height, 0}, r, r * 0.85f, 8, false);
    b.Frustum({0, height, 0}, {0, 0.3f, 0}, r * 0.85f, r * 0.3f, 8, false);
    for (float side : {-1.0f, 1.0f}) {
        // The arm toward -z is always there; the one toward +z is left out half of the time. The
        // test of side comes first, so the first arm uses up no draw here.
        if (side > 0 && random() % 2) continue;
        const float at = height * Uniform(random, 0.35f, 0.6f), reach = Uniform(random, 0.7f, 1.1f);
        b.SetColor(Shade(color, 0.9f));
        b.Frustum({0, at, 0}, {0, 0, side * reach}, r * 0.6f, r * 0.6f, 8, false);
        // Starts half a trunk radius below the reaching part to fill the elbow, and adds the same
        // to its length, so the arm ends 0.35 of the height above where it leaves the trunk.
        b.Frustum({0, at - r * 0.5f, side * reach}, {0, height * 0.35f + r * 0.5f, 0}, r * 0.6f,
                  r * 0.5f, 8, false);
    }
    return {1, height, 2.6f};
}

// A lattice mast with a dish and a red lamp on top.
Vector3 Antenna(engine::MeshBuilder& b, Color color, std::mt19937& random) {
    const float height = Uniform(random, 6, 9);
    b.SetColor(Shade(color, 0.6f));
    b.Box({0, 0.25f, 0}, {1.6f, 0.5f, 1.6f});
    b.SetColor(color);
    b.Box({0, height / 2, 0}, {0.16f, height, 0.16f});
    // Stops short of the top: a 6 m mast gets bars at 1.5, 3 and 4.5 m, a 9 m one two more.
    for (float y = 1.5f; y < height - 0.5f; y += 1.5f) b.Box({0, y, 0}, {0.9f, 0.08f, 0.08f});
    b.Frustum({0, height * 0.75f, 0.1f}, Vector3{0.5f, 0.25f, 0.6f}, 1.3f, 0.15f, 14);
    b.SetColor({1, 0.15f, 0.1f, 1});
    b.Box({0, height + 0.15f, 0}, {0.3f, 0.3f, 0.3f});
    return {2.8f, height + 0.3f, 2.8f};
}

// A toadstool with a wide cap, its stalk pale.
Vector3 Mushroom(engine::MeshBuilder& b, Color color, std::mt19937& random) {
    const float height = Uniform(random, 1.5f, 4), cap = Uniform(random, 0.9f, 1.8f);
    b.SetColor({0.85f, 0.85f, 0.7f, 1});
    b.Frustum({0, 0, 0}, {0, height, 0}, 0.3f, 0.2f, 10);
    b.SetColor(color);
    // Begins 0.2 m below the stalk's top so that no gap shows between them, and ends at height +
    // 0.5, where the paler tip takes over with the same radius.
    b.Frustum({0, height - 0.2f, 0}, {0, 0.7f, 0}, cap, 0.25f * cap, 14);
    b.SetColor(Shade(color, 1.4f));
    b.Frustum({0, height + 0.5f, 0}, {0, 0.12f, 0}, 0.25f * cap, 0, 14);
    return {2 * cap, height + 0.7f, 2 * cap};
}

// A flat glowing pool with a dark crust around it.
Vector3 Pool(engine::MeshBuilder& b, Color color, std::mt19937& random) {
    const float radius = Uniform(random, 2.5f, 5);
    b.SetColor(Shade(color, 0.35f));
    b.Disc({0, 0.04f, 0}, Vector3::Up(), radius * 1.15f, 24);
    b.SetColor(color);
    // The discs lie a few centimetres apart in height, since at one level they would fight over
    // the same depth.
    b.Disc({0, 0.08f, 0}, Vector3::Up(), radius, 24);
    b.SetColor(Shade(color, 1.5f));
    // Off centre, yet within the pool: its far edge reaches 0.2 + 0.45 = 0.65 of the radius.
    b.Disc({0.2f * radius, 0.1f, 0}, Vector3::Up(), radius * 0.45f, 16);
    return {2.3f * radius, 0.5f, 2.3f * radius};
}
}  // namespace

// The size describes a box standing on y = 0 and centred in x and z: AddProp centres its trigger
// at half the height, so a new prop must be built around the same origin.
PropShape MakePropShape(Prop prop, engine::Color color, std::mt19937& random) {
    engine::MeshBuilder b;
    Vector3 size;
    switch (prop) {
        case Prop::Rock:
            size = Rock(b, color, random);
            break;
        case Prop::Crystal:
            size = Crystal(b, color, random);
            break;
        case Prop::Cactus:
            size = Cactus(b, color, random);
            break;
        case Prop::Antenna:
            size = Antenna(b, color, random);
            break;
        case Prop::Mushroom:
            size = Mushroom(b, color, random);
            break;
        case Prop::Pool:
            size = Pool(b, color, random);
            break;
    }
    return {b.Finish(), size};
}

// Sets no colour, as the mesh carries it; this lets the darker props in front share the material
// of the planet's first kind.
std::shared_ptr<engine::Material> MakePropMaterial(Prop prop) {
    auto m = std::make_shared<engine::Material>();
    m->name = "Prop";
    switch (prop) {
        case Prop::Rock:
            m->grain = 0.25f;
            m->grainSize = 0.6f;
            break;
        case Prop::Crystal:
            m->emission = 0.35f;
            m->smoothness = 0.8f;
            break;
        case Prop::Pool:
            m->emission = 1;
            break;
        case Prop::Antenna:
            m->metallic = 0.4f;
            break;
        case Prop::Cactus:
        case Prop::Mushroom:
            break;
    }
    return m;
}

}  // namespace content::tracks
