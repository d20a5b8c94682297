/*
 * Gives the physics tests a flat triangle track, a four-wheeled cart and a fixture that owns the
 * simulation. A test adds the track, builds bodies against sim and advances it with Run or
 * sim.Step. It then reads velocities, poses and, through Find, the contact reports of the latest
 * step.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/StaticObject.h"
#include "engine/physics/Wheel.h"

namespace engine::physics::testing {

constexpr float kStep = 0.02f;
constexpr ShapeTag kTrackTag = 1;

// A flat grid of triangles at y = 0, x and z in [-half, half].
inline std::shared_ptr<TrackMeshShape> FlatGrid(float half, int cellsPerSide) {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    float cell = 2 * half / cellsPerSide;
    for (int i = 0; i <= cellsPerSide; ++i) {
        for (int j = 0; j <= cellsPerSide; ++j)
            vertices.emplace_back(-half + i * cell, 0, -half + j * cell);
    }
    // Vertices lie in lines of equal x, one more per line than there are cells: with 40 cells a
    // line has 41, and vertex (i, j) is number i * 41 + j.
    int row = cellsPerSide + 1;
    for (int i = 0; i < cellsPerSide; ++i) {
        for (int j = 0; j < cellsPerSide; ++j) {
            int v = i * row + j;
            // Both triangles are wound so that their normals point up. With a row of 41 the first
            // cell gives 0, 1, 41 and 1, 42, 41.
            indices.insert(indices.end(), {v, v + 1, v + row, v + 1, v + row + 1, v + row});
        }
    }
    return MakeTrackMesh(vertices, indices);
}

// Four wheels under a box body, the shape of the game's cart: 1500 kg, the
// body box well clear of the ground while it rests on its springs.
struct TestCart {
    static constexpr ShapeTag kBodyTag = 10;

    TestCart(Simulation& simulation, const btVector3& position)
        : body(simulation, btTransform(btQuaternion::getIdentity(), position)) {
        body.SetShape(kBodyTag, MakeBox({0.9f, 0.3f, 1.6f}),
                      btTransform(btQuaternion::getIdentity(), {0, 0.6f, 0}), false);
        body.SetMass(1500);
        body.SetSleepThreshold(0);
        const btVector3 mounts[4] = {
            {-0.8f, 0.5f, 1.2f}, {0.8f, 0.5f, 1.2f}, {-0.8f, 0.5f, -1.2f}, {0.8f, 0.5f, -1.2f}};
        for (int i = 0; i < 4; ++i) {
            wheels[i].mount.setOrigin(mounts[i]);
            // Tests set torques and read results on these same wheel objects after this call, so
            // the cart has to stay where it was built.
            body.AddWheel(wheels[i]);
        }
    }

    int Grounded() const {
        int n = 0;
        for (const Wheel& w : wheels) n += w.isGrounded() ? 1 : 0;
        return n;
    }
    void SetMotor(float torque) {
        for (Wheel& w : wheels) w.motorTorque = torque;
    }
    void SetBrake(float torque) {
        for (Wheel& w : wheels) w.brakeTorque = torque;
    }

    Body body;
    Wheel wheels[4];
};

class SimulationTest : public ::testing::Test {
  protected:
    void AddFlatTrack(float half = 100, int cells = 40) {
        track = std::make_unique<StaticObject>(sim, kTrackTag, FlatGrid(half, cells),
                                               btTransform::getIdentity(), false);
    }
    void Run(float seconds) {
        // Rounds to the nearest step: 0.3 s is 15 steps even if the float division lands just
        // below 15.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) sim.Step(kStep);
    }
    // Tags must come in the report's order, the lower one first. Use the result before the next
    // step, as it points into the simulation's reports.
    const ContactReport* Find(ContactPhase phase, ShapeTag a, ShapeTag b) const {
        for (const ContactReport& r : sim.contacts().reports()) {
            if (r.phase == phase && r.a == a && r.b == b) return &r;
        }
        return nullptr;
    }

    // Declared before the track, so the track is destroyed first, while its simulation still
    // exists.
    Simulation sim;
    std::unique_ptr<StaticObject> track;
};

}  // namespace engine::physics::testing
