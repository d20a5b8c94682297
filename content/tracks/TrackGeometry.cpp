/*
 * Builds triangle meshes from a ground profile, one for collisions and one for drawing.
 * SampleGround cuts the profile into cross-sections, and both builders pass these samples to
 * helpers that append the surface and walls to one mesh. A helper takes the current vertex count
 * as the base of its indices, so the parts can be added in any order. In the drawn mesh,
 * positions, normals and colours must grow in step; the collision mesh has positions and indices
 * only.
 */
#include "content/tracks/TrackGeometry.h"

#include <algorithm>
#include <cmath>

namespace content::tracks {

namespace {
using engine::Vector3;

constexpr float kLipWidth = 0.4f;   // m of the surface's near edge drawn as the lit lip
constexpr float kLipDepth = 0.6f;   // m of the near wall under the surface in the lip's colour
constexpr float kBodyDepth = 9.0f;  // m down the near wall where it is half way to the deep colour

void AddQuad(engine::Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool withNormals,
             engine::Color color = {}) {
    // a-b-c-d counter-clockwise seen from the side the face shows.
    auto base = static_cast<uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {a, b, c, d});
    if (withNormals) {
        // One normal for all four corners, taken from triangle a-b-c, so the quad is lit flat. Its
        // corners are not shared with neighbouring faces, which keeps the edges between them
        // sharp.
        Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
        mesh.normals.insert(mesh.normals.end(), {n, n, n, n});
        mesh.colors.insert(mesh.colors.end(), {color, color, color, color});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The surface as strips of shared vertices between the rows at `xs` (far
// to near), each row in its colour; its normals follow the slope.
void AddSurface(engine::Mesh& mesh, const GroundProfile& ground,
                const std::vector<ProfilePoint>& samples, const std::vector<float>& xs,
                const std::vector<engine::Color>& rowColors, bool withNormals) {
    auto base = static_cast<uint32_t>(mesh.positions.size());
    const auto rows = static_cast<uint32_t>(xs.size());
    for (const ProfilePoint& p : samples) {
        for (uint32_t r = 0; r < rows; ++r) {
            mesh.positions.push_back({xs[r], p.y, p.z});
            if (!withNormals) continue;
            // With a slope of s metres up per metre of z, the surface runs along (0, s, 1), and
            // (0, 1, -s) is perpendicular to it. A slope of 1 gives about (0, 0.71, -0.71),
            // leaning back against the climb.
            mesh.normals.push_back(Vector3{0, 1, -ground.SlopeAt(p.z)}.Normalized());
            mesh.colors.push_back(rowColors[r]);
        }
    }
    // Written as i + 1 < size because size - 1 would wrap around on an empty list. Vertices lie
    // sample by sample: with 3 rows and base 0, i = 1 and r = 0 give farNow 3, nearNow 4, farNext
    // 6 and nearNext 7.
    for (uint32_t i = 0; i + 1 < samples.size(); ++i) {
        for (uint32_t r = 0; r + 1 < rows; ++r) {
            uint32_t farNow = base + rows * i + r, nearNow = farNow + 1, farNext = farNow + rows,
                     nearNext = farNext + 1;
            // Seen from above (+y), with z forward and x toward the camera.
            mesh.indices.insert(mesh.indices.end(),
                                {farNow, farNext, nearNext, farNow, nearNext, nearNow});
        }
    }
}

// The near wall facing +x toward the camera, in bands that darken downward.
void AddNearWall(engine::Mesh& mesh, const std::vector<ProfilePoint>& samples,
                 const GroundMeshSettings& s, const GroundColors& colors,
                 const std::function<float(float z)>& foot) {
    // Neighbouring entries bound one band, and the colour blends between them. Depths must
    // increase downward, since the loop below stops at the first band that starts too deep.
    const struct {
        float depth;
        engine::Color color;
    } rows[] = {{0, colors.edge},
                {kLipDepth, colors.body},
                {kBodyDepth, engine::Color::Lerp(colors.body, colors.deep, 0.5f)},
                {s.skirtDepth, colors.deep}};
    // How far down the wall reaches under a sample.
    auto reach = [&](const ProfilePoint& p) {
        // Ground at 10 over a foot at 7 gives a reach of 3. A foot above the ground still leaves
        // the lip's 0.6, and without a foot the wall goes down the whole skirt. std::clamp needs
        // skirtDepth to be no less than kLipDepth.
        return foot ? std::clamp(p.y - foot(p.z), kLipDepth, s.skirtDepth) : s.skirtDepth;
    };
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const ProfilePoint& a = samples[i];
        const ProfilePoint& b = samples[i + 1];
        const float reachA = reach(a), reachB = reach(b);
        for (size_t r = 0; r + 1 < std::size(rows); ++r) {
            // The deeper end decides, so a band needed at only one end is still drawn. With
            // reaches 0.6 and 5, the band from 0.6 to 9 shrinks to a point at a and ends at 5
            // under b; the band from 9 is left out.
            if (rows[r].depth >= std::max(reachA, reachB)) break;
            auto base = static_cast<uint32_t>(mesh.positions.size());
            const float top = rows[r].depth, bottom = rows[r + 1].depth;
            mesh.positions.insert(mesh.positions.end(),
                                  {{s.xMax, a.y - std::min(bottom, reachA), a.z},
                                   {s.xMax, a.y - std::min(top, reachA), a.z},
                                   {s.xMax, b.y - std::min(top, reachB), b.z},
                                   {s.xMax, b.y - std::min(bottom, reachB), b.z}});
            mesh.normals.insert(mesh.normals.end(), 4, Vector3::Right());
            // Same corner order as the positions: bottom, top, top, bottom. A band cut short still
            // ends in its lower entry's colour, so the blend is squeezed rather than cut off.
            mesh.colors.insert(mesh.colors.end(), {rows[r + 1].color, rows[r].color, rows[r].color,
                                                   rows[r + 1].color});
            mesh.indices.insert(mesh.indices.end(),
                                {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

void AddEndWalls(engine::Mesh& mesh, const std::vector<ProfilePoint>& samples,
                 const GroundMeshSettings& s, bool withNormals, engine::Color color = {}) {
    const ProfilePoint& first = samples.front();
    const ProfilePoint& last = samples.back();
    // The end walls ignore the near wall's foot and go down the full skirt.
    float firstBottom = first.y - s.skirtDepth, lastBottom = last.y - s.skirtDepth;
    // The start wall faces -z, the end wall +z.
    AddQuad(mesh, {s.xMax, firstBottom, first.z}, {s.xMin, firstBottom, first.z},
            {s.xMin, first.y, first.z}, {s.xMax, first.y, first.z}, withNormals, color);
    // xMin and xMax swap places compared with the start wall, which turns the winding and so the
    // facing round.
    AddQuad(mesh, {s.xMin, lastBottom, last.z}, {s.xMax, lastBottom, last.z},
            {s.xMax, last.y, last.z}, {s.xMin, last.y, last.z}, withNormals, color);
}
}  // namespace

std::vector<ProfilePoint> SampleGround(const GroundProfile& ground,
                                       const GroundMeshSettings& settings) {
    float length = ground.zEnd() - ground.zStart();
    // Rounded up so that the step never exceeds the spacing, which must be above zero: 10.4 m at 1
    // m gives 11 steps of about 0.95 m. At least one step means at least two samples, which
    // AddEndWalls needs for its front and back.
    int steps = std::max(1, static_cast<int>(std::ceil(length / settings.sampleSpacing)));
    std::vector<ProfilePoint> samples;
    samples.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        // The last sample takes zEnd itself, so float rounding cannot leave it short of the
        // piece's end or past it.
        float z =
            i == steps ? ground.zEnd() : ground.zStart() + length * static_cast<float>(i) / steps;
        samples.push_back({z, ground.HeightAt(z)});
    }
    return samples;
}

engine::Mesh BuildGroundCollision(const GroundProfile& ground, const GroundMeshSettings& settings) {
    engine::Mesh mesh;
    auto samples = SampleGround(ground, settings);
    // Two rows are enough without colours. The empty colour list is never indexed, because
    // withNormals is false.
    AddSurface(mesh, ground, samples, {settings.xMin, settings.xMax}, {}, false);
    AddEndWalls(mesh, samples, settings, false);
    return mesh;
}

engine::Mesh BuildGroundVisual(const GroundProfile& ground, const GroundMeshSettings& settings,
                               const GroundColors& colors,
                               const std::function<float(float z)>& nearWallFoot) {
    engine::Mesh mesh;
    auto samples = SampleGround(ground, settings);
    // The middle row keeps the surface colour up to the lip, so the blend to the edge colour
    // happens only over the last 0.4 m, from x 2.1 to 2.5 by default. There must be one colour per
    // row.
    AddSurface(mesh, ground, samples, {settings.xMin, settings.xMax - kLipWidth, settings.xMax},
               {colors.surface, colors.surface, colors.edge}, true);
    AddNearWall(mesh, samples, settings, colors, nearWallFoot);
    AddEndWalls(mesh, samples, settings, true, colors.body);
    return mesh;
}

}  // namespace content::tracks
