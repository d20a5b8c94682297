/*
 * Fills the sky with two layers of drifting rocks and keeps them in motion by reusing the same
 * objects. Create makes the objects and Place draws their position, drift and spin; Step moves
 * them and calls Place again for one that leaves on the right. The random draws share one
 * generator with a fixed seed, so the sequence repeats for each new belt.
 */
#include "planets/AsteroidBelt.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Controller {

namespace {
// Light rocks, so the push sends them across the sky in half a minute.
constexpr float kRockMass = 100;  // kg
}  // namespace

void AsteroidBelt::Create(engine::Engine& engine, const std::string& templateName,
                          engine::GameObject& parent) {
    std::uniform_real_distribution<float> unit(-1, 1);
    // The cast drops the fraction: 50 * 0.25 = 12.5 gives 12 in front and leaves 38 behind.
    const int front = static_cast<int>(AsteroidCount * kFrontShare);
    for (int i = 0; i < AsteroidCount; ++i) {
        Asteroid a;
        a.object = &engine.Instantiate(templateName, &parent);
        const Layer& layer = i < front ? kFront : kBack;
        a.object->transform().SetLocalScale({layer.scale, layer.scale, layer.scale});
        // The first placement spreads x over the full width. It must come before push_back, which
        // stores a copy of the asteroid.
        Place(a, layer, layer.halfWidth * unit(random_));
        (i < front ? frontAsteroids : backAsteroids).push_back(a);
    }
}

void AsteroidBelt::Place(Asteroid& a, const Layer& layer, float x) {
    std::uniform_real_distribution<float> unit(0, 1), turn(-40, 40);
    const float speed = AsteroidSpeed / kRockMass * engine::Time::fixedDeltaTime;
    a.object->transform().SetLocalPosition(
        {x, layer.lowest + (layer.highest - layer.lowest) * unit(random_),
         layer.nearDepth + (layer.farDepth - layer.nearDepth) * unit(random_)});
    // The sideways factor runs from 0.5 to 1.5, so an asteroid always moves right and in time
    // reaches the edge where Step recycles it. At a base speed of 6 m/s that is 3 to 9 m/s, with
    // at most 0.6 m/s up or down.
    a.drift = {speed * (0.5f + unit(random_)), speed * 0.2f * (unit(random_) - 0.5f), 0};
    a.velocity = a.drift;
    a.spin = {turn(random_), turn(random_), turn(random_)};
}

void AsteroidBelt::Step(float seconds) {
    for (auto* group : {&frontAsteroids, &backAsteroids}) {
        // The group's address tells which layer's bounds apply, as an asteroid does not record its
        // own layer.
        const Layer& layer = group == &frontAsteroids ? kFront : kBack;
        for (Asteroid& a : *group) {
            engine::Transform& t = a.object->transform();
            const engine::Vector3 at = t.localPosition() + a.velocity * seconds;
            if (at.x > layer.halfWidth) {
                // Past the right edge: it comes back as a new asteroid from
                // the left, so each layer keeps its count without making objects.
                Place(a, layer, -layer.halfWidth);
                continue;
            }
            t.SetLocalPosition(at);
            t.SetLocalRotation(engine::Quaternion::Euler(a.spin * seconds) * t.localRotation());
        }
    }
}

void AsteroidBelt::ResetVelocities() {
    for (auto* group : {&frontAsteroids, &backAsteroids})
        for (Asteroid& a : *group) a.velocity = a.drift;
}

}  // namespace Controller
