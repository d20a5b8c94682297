/*
 * Tests the ground curve, the meshes built from it and the parser of track data, all without
 * running an engine. Most tests turn a few control points into a GroundProfile, then sample it
 * directly or hand it to a mesh builder, while GroundHeightAt is asked about a track of several
 * pieces. The parser gets JSON text: one complete track, then a table of broken ones. Each test
 * makes its own data, so none depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/tracks/GroundProfile.h"
#include "content/tracks/TrackDefinition.h"
#include "content/tracks/TrackGeometry.h"

using namespace content::tracks;

namespace {
// Each point is {z, y}: {10, 2} means a height of 2 at z 10.
TrackPiece Piece(std::vector<ProfilePoint> points) { return TrackPiece{std::move(points)}; }
}  // namespace

TEST(GroundProfile, PassesThroughEveryControlPoint) {
    // Spans of 10, 15 and 15 with a climb, a dip and a climb again, so neither even spacing nor a
    // steady direction can hide an error.
    TrackPiece piece = Piece({{0, 0}, {10, 2}, {25, -1}, {40, 5}});
    GroundProfile ground(piece);
    for (const ProfilePoint& p : piece.points)
        EXPECT_NEAR(ground.HeightAt(p.z), p.y, 1e-4f) << "z " << p.z;
}

TEST(GroundProfile, NeverOvershootsBetweenPoints) {
    // A flat run after a climb must stay flat: no bump before the plateau.
    GroundProfile ground(Piece({{0, 0}, {10, 0}, {20, 6}, {30, 6}, {40, 6}}));
    // A smooth curve through these points could dip below 0 before z 10 or rise above 6 after z
    // 20, hence both bounds. The step of 0.25 is exact in binary, so the last sample falls on z 40
    // itself.
    for (float z = 0; z <= 40; z += 0.25f) {
        float y = ground.HeightAt(z);
        EXPECT_GE(y, -1e-4f) << "z " << z;
        EXPECT_LE(y, 6 + 1e-4f) << "z " << z;
    }
    EXPECT_NEAR(ground.HeightAt(35), 6, 1e-4f);
}

TEST(GroundProfile, SlopeMatchesTheChangeOfHeight) {
    GroundProfile ground(Piece({{0, 0}, {10, 3}, {20, 1}, {35, 4}}));
    // Staying between 1 and 34 keeps both samples of the difference inside the profile, away from
    // the level ground beyond its ends. The steps also land on z 10, the control point where the
    // climb turns into a descent.
    for (float z = 1; z < 34; z += 1.5f) {
        float numeric = (ground.HeightAt(z + 0.01f) - ground.HeightAt(z - 0.01f)) / 0.02f;
        EXPECT_NEAR(ground.SlopeAt(z), numeric, 1e-2f) << "z " << z;
    }
}

// Carrying on the slope of 0.2 would give 0 at z -5 and 4 at z 15; the heights of the end points,
// 1 and 3, are expected instead.
TEST(GroundProfile, HoldsLevelBeyondItsEnds) {
    GroundProfile ground(Piece({{0, 1}, {10, 3}}));
    EXPECT_FLOAT_EQ(ground.HeightAt(-5), 1);
    EXPECT_FLOAT_EQ(ground.HeightAt(15), 3);
}

TEST(GroundHeightAt, StandsOnThePieceAboveAPitFloor) {
    TrackDefinition track;
    // Neighbouring pieces overlap by 2: at z 19 both 0 and -30 are on offer and the higher one
    // wins, as -2 does at z 41. Past the last piece there is no height at all, unlike a single
    // GroundProfile, which holds its end level.
    track.pieces = {Piece({{-10, 0}, {20, 0}}), Piece({{18, -30}, {42, -30}}),
                    Piece({{40, -2}, {80, -2}})};
    EXPECT_FLOAT_EQ(*GroundHeightAt(track, 19), 0);
    EXPECT_FLOAT_EQ(*GroundHeightAt(track, 30), -30);
    EXPECT_FLOAT_EQ(*GroundHeightAt(track, 41), -2);
    EXPECT_FALSE(GroundHeightAt(track, 90).has_value());
}

TEST(TrackGeometry, SurfaceFacesUpAndSpansBothLanes) {
    GroundProfile ground(Piece({{0, 0}, {10, 1}, {20, 0}}));
    GroundMeshSettings settings;
    engine::Mesh mesh = BuildGroundVisual(ground, settings);
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    // The first triangles are the surface: their winding points up.
    for (size_t t = 0; t < 20; ++t) {
        // Three indices make a triangle, and the cross product of two of its edges points the way
        // the winding faces. Swapping two vertices would make its y negative.
        auto a = mesh.positions[mesh.indices[3 * t]], b = mesh.positions[mesh.indices[3 * t + 1]],
             c = mesh.positions[mesh.indices[3 * t + 2]];
        EXPECT_GT(engine::Vector3::Cross(b - a, c - a).y, 0) << "triangle " << t;
    }
    float xMin = 0, xMax = 0;
    for (auto p : mesh.positions) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
    }
    EXPECT_LT(xMin, -8) << "the challenger's lane needs ground";
    EXPECT_GT(xMax, 0);
}

TEST(TrackGeometry, WallsFaceOutward) {
    GroundProfile ground(Piece({{0, 0}, {10, 0}}));
    engine::Mesh mesh = BuildGroundVisual(ground, {});
    bool sawStart = false, sawEnd = false, sawNear = false;
    // Goes through all triangles, surface included, and sorts them by the normal of their winding.
    // The start wall must face -z at z 0 and the end wall +z at z 10.
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        auto a = mesh.positions[mesh.indices[3 * t]], b = mesh.positions[mesh.indices[3 * t + 1]],
             c = mesh.positions[mesh.indices[3 * t + 2]];
        auto n = engine::Vector3::Cross(b - a, c - a).Normalized();
        if (n.z < -0.9f) sawStart = sawStart || a.z == 0;
        if (n.z > 0.9f) sawEnd = sawEnd || a.z == 10;
        if (n.x > 0.9f) sawNear = true;
        // The stored normal must agree with the winding: a dot product above 0.5 means less than
        // 60 degrees between them.
        EXPECT_GT(engine::Vector3::Dot(n, mesh.normals[mesh.indices[3 * t]]), 0.5f)
            << "triangle " << t;
    }
    EXPECT_TRUE(sawStart);
    EXPECT_TRUE(sawEnd);
    EXPECT_TRUE(sawNear);
}

TEST(TrackGeometry, CollisionMeshIsSampledAtTheSpacing) {
    // The ground is level throughout, yet each metre still gets its own quad: flat stretches are
    // not merged.
    GroundProfile ground(Piece({{0, 0}, {100, 0}}));
    engine::Mesh mesh = BuildGroundCollision(ground, {.sampleSpacing = 1.0f});
    // 100 quads of surface and two end walls, two triangles each.
    EXPECT_EQ(mesh.triangleCount(), 2u * 100 + 4);
    EXPECT_TRUE(mesh.normals.empty());
}

TEST(ParseTrackDefinition, ReadsPiecesFuelAndTraps) {
    // A fuel entry is [z, name], and the name decides `isLarge`. A trap is [start, end, top], so
    // the -2 ends up in `yTop`.
    auto track = ParseTrackDefinition(R"({"trackId":"ICE9","finishZ":100,
        "pieces":[{"points":[[-20,0],[0,0],[120,3]]}],
        "fuel":[[50,"FuelSmall"],[80,"FuelLarge"]],"traps":[[60,70,-2]]})");
    EXPECT_EQ(track.trackId, "ICE9");
    EXPECT_FLOAT_EQ(track.finishZ, 100);
    ASSERT_EQ(track.pieces.size(), 1u);
    EXPECT_EQ(track.pieces[0].points.size(), 3u);
    ASSERT_EQ(track.fuel.size(), 2u);
    EXPECT_FALSE(track.fuel[0].isLarge);
    EXPECT_TRUE(track.fuel[1].isLarge);
    ASSERT_EQ(track.traps.size(), 1u);
    EXPECT_FLOAT_EQ(track.traps[0].yTop, -2);
}

TEST(ParseTrackDefinition, RejectsBrokenData) {
    // Each row breaks one rule, and `reason` names it when the test fails. Points must strictly
    // advance in z, so two at z 0 are refused, and a piece from 5 to 9 leaves the start at z 0
    // without ground. The last row is valid JSON of the wrong shape.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"finishZ":1,"pieces":[{"points":[[0,0],[1,0]]}]})", "no track id"},
        {R"({"trackId":"A","finishZ":1,"pieces":[{"points":[[0,0]]}]})", "a piece of one point"},
        {R"({"trackId":"A","finishZ":1,"pieces":[{"points":[[0,0],[0,1]]}]})",
         "points that do not run forward"},
        {R"({"trackId":"A","finishZ":1,"pieces":[{"points":[[5,0],[9,1]]}]})",
         "no ground under the start"},
        {R"({"trackId":"A","finishZ":1,"pieces":[{"points":[[0,0],[9,1]]}],"fuel":[[3,"FuelHuge"]]})",
         "unknown fuel"},
        {R"({"trackId":"A","finishZ":1,"pieces":[{"points":[[0,0],[9,1]]}],"traps":[[5,4,0]]})",
         "a trap ending before it starts"},
        {R"([1,2])", "not an object"},
    };
    // The type matters: any other exception, such as one from the JSON library, fails the row.
    for (const Case& c : cases)
        EXPECT_THROW(ParseTrackDefinition(c.json), TrackDataError) << c.reason;
}
