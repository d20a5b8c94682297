/*
 * Checks the mesh builders against rules that a renderer depends on: triangle counts, unit
 * normals, valid indices and outward winding. A table of builders feeds the parameterised tests,
 * which run once for each entry. The single tests after them check the dimensions of particular
 * shapes, and the last one checks that cutting a mesh along z loses nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace {

using engine::Mesh;
using engine::Vector3;

// One row of the table. The mesh is made by a function, so it is built inside the test that uses
// it and not while the table is set up.
struct Builder {
    std::string name;
    std::function<std::shared_ptr<const Mesh>()> make;
    size_t triangles;
};
// GoogleTest finds this by argument type and prints the name where it would otherwise dump the
// struct's bytes.
void PrintTo(const Builder& b, std::ostream* os) { *os << b.name; }

const Builder kBuilders[] = {
    {"Box",
     [] {
         return Mesh::Box({2, 1, 4});
     },
     12},
    // Side, and a fan at each end.
    {"Cylinder", [] { return Mesh::Cylinder(0.35f, 0.2f, 16); }, 16 * 2 + 16 * 2},
    // A cone: a side triangle and a base triangle per side.
    {"Cone",
     [] {
         engine::MeshBuilder b;
         b.Frustum({0, 0, 0}, {0, 2, 1}, 0.5f, 0, 6);
         return b.Finish();
     },
     6 * 2},
    // A crystal: flat sides of a quad each, both ends closed.
    {"FlatFrustum",
     [] {
         engine::MeshBuilder b;
         b.Frustum({1, 0, 0}, {0, 0, -3}, 0.5f, 0.2f, 5, false);
         return b.Finish();
     },
     5 * 2 + 5 * 2},
    {"Disc",
     [] {
         engine::MeshBuilder b;
         b.Disc({0, 1, 0}, {1, 0, 0}, 2, 9);
         return b.Finish();
     },
     9},
    // Pole quads fold into single triangles.
    {"Sphere", [] { return Mesh::Sphere(1, 8, 4); }, 8 * 4 * 2 - 8 * 2},
    // Per segment: surface and two walls; two end caps.
    {"ExtrudedProfile",
     [] {
         return Mesh::ExtrudedProfile({{0, 0}, {10, 2}, {20, 1}, {30, 3}}, 6, -5);
     },
     3 * 3 * 2 + 2 * 2},
};

class EveryBuilder : public ::testing::TestWithParam<Builder> {};

TEST_P(EveryBuilder, MakesTheExpectedNumberOfTriangles) {
    EXPECT_EQ(GetParam().make()->triangleCount(), GetParam().triangles);
}

TEST_P(EveryBuilder, GivesEveryPositionAUnitNormalAndEveryIndexAPosition) {
    auto mesh = GetParam().make();
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    // The count alone would accept zero normals, so the length is checked as well.
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    for (uint32_t i : mesh->indices) EXPECT_LT(i, mesh->positions.size());
}

// The renderer culls by winding, so a triangle wound against its normals
// would vanish from the side it should be seen from.
TEST_P(EveryBuilder, WindsEveryTriangleToFaceItsNormals) {
    auto mesh = GetParam().make();
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        uint32_t a = mesh->indices[3 * t], b = mesh->indices[3 * t + 1],
                 c = mesh->indices[3 * t + 2];
        // The cross product of two edges points to the side the winding faces. It must agree with
        // the sum of the three corner normals, which also works where smooth normals differ
        // between corners. A triangle without area gives 0 and fails too.
        Vector3 facing = Vector3::Cross(mesh->positions[b] - mesh->positions[a],
                                        mesh->positions[c] - mesh->positions[a]);
        Vector3 normals = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        EXPECT_GT(Vector3::Dot(facing, normals), 0) << "triangle " << t;
    }
}

// Names each test after its builder. These names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Mesh, EveryBuilder, ::testing::ValuesIn(kBuilders),
                         [](const auto& info) { return info.param.name; });

TEST(MeshBox, SpansItsSizeCentredOnTheOrigin) {
    auto box = Mesh::Box({2, 1, 4});
    // A box has vertices only at its corners, so each coordinate is exactly plus or minus half the
    // size.
    for (const Vector3& p : box->positions) {
        EXPECT_FLOAT_EQ(std::abs(p.x), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(p.y), 0.5f);
        EXPECT_FLOAT_EQ(std::abs(p.z), 2.0f);
    }
}

TEST(MeshCylinder, LiesOnTheXAxisLikeAWheelOnAnAxle) {
    auto wheel = Mesh::Cylinder(0.35f, 0.2f);
    for (const Vector3& p : wheel->positions) {
        EXPECT_LE(std::abs(p.x), 0.1f + 1e-6f);
        // The distance from the x axis, which must not exceed the radius. The end faces' centres
        // are allowed to lie inside it.
        EXPECT_LE(std::hypot(p.y, p.z), 0.35f + 1e-5f);
    }
}

TEST(MeshExtrudedProfile, TopFollowsTheProfileHeights) {
    auto ground = Mesh::ExtrudedProfile({{0, 0}, {10, 2}, {20, 1}}, 6, -5);
    // Vertices lie only at the profile's z values 0, 10 and 20, so splitting halfway between them
    // picks the right height despite rounding.
    auto heightAt = [](float z) { return z < 5 ? 0.0f : z < 15 ? 2.0f : 1.0f; };
    int surfacePoints = 0;
    for (size_t i = 0; i < ground->positions.size(); ++i) {
        // The steepest slope here rises 2 in 10, which leaves its normal's y near 0.98, while
        // walls and caps have a y near 0.
        if (ground->normals[i].y < 0.5f) continue;  // walls and end caps
        EXPECT_FLOAT_EQ(ground->positions[i].y, heightAt(ground->positions[i].z));
        ++surfacePoints;
    }
    // Two segments, each a quad of two triangles.
    EXPECT_EQ(surfacePoints, 2 * 2 * 3);
}

TEST(MeshExtrudedProfile, FillsDownToTheBase) {
    auto ground = Mesh::ExtrudedProfile({{0, 1}, {10, 3}}, 6, -5);
    // Starts above the whole mesh, so the first vertex replaces it.
    float lowest = 100;
    for (const Vector3& p : ground->positions) lowest = std::min(lowest, p.y);
    EXPECT_FLOAT_EQ(lowest, -5.0f);
}

TEST(MeshExtrudedProfile, IsEmptyForFewerThanTwoPoints) {
    // One point makes no segment. The result is still a mesh that can be asked for its count, not
    // a null pointer.
    EXPECT_EQ(Mesh::ExtrudedProfile({{0, 1}}, 6, -5)->triangleCount(), 0u);
}

}  // namespace

namespace {

TEST(MeshSplitAlongZ, CutsALongMeshIntoStretchesThatKeepEveryTriangle) {
    auto ground = Mesh::ExtrudedProfile({{0, 0}, {10, 2}, {20, 1}, {30, 3}}, 6, -5);
    const std::vector<Mesh> stretches = ground->SplitAlongZ(10);
    ASSERT_EQ(stretches.size(), 4u);  // 0-10, 10-20, 20-30 and the end cap at 30
    size_t triangles = 0;
    float lastEnd = -1;
    for (const Mesh& s : stretches) {
        triangles += s.triangleCount();
        ASSERT_EQ(s.normals.size(), s.positions.size());
        // Each stretch has its own positions, so its indices must count from its own start and not
        // from the whole mesh's.
        for (uint32_t i : s.indices) EXPECT_LT(i, s.positions.size());
        float start = s.positions.front().z;
        for (const Vector3& p : s.positions) start = std::min(start, p.z);
        EXPECT_GE(start, lastEnd) << "stretches come in order along z";
        // Holds where the previous stretch began, its smallest z, so the check compares starts
        // with starts.
        lastEnd = start;
    }
    // An equal total rules out a triangle dropped at a cut, or one copied into both neighbours.
    EXPECT_EQ(triangles, ground->triangleCount());
}

}  // namespace
