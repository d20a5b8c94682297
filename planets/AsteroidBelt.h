#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Controller {

// Asteroids drifting across the hub's sky, left to right, in two layers: a
// quarter in front of the planet and the rest far behind it.
class AsteroidBelt {
  public:
    static constexpr int AsteroidCount = 50;
    static constexpr float AsteroidSpeed = 30000;  // push for one physics step, N
    static constexpr float kFrontShare = 0.25f;    // of AsteroidCount, in front of the planet

    struct Asteroid {
        engine::GameObject* object = nullptr;
        engine::Vector3 drift, velocity;  // m/s: the starting one and the current one
        engine::Vector3 spin;             // degrees per second about x, y and z
    };
    std::vector<Asteroid> frontAsteroids, backAsteroids;

    // Where a layer of asteroids flies, in the parent's metres: its depths
    // along the view, the heights of sky it crosses, and its left and right
    // edges (x from -halfWidth to halfWidth); far rocks are larger, so they
    // still show.
    struct Layer {
        float nearDepth, farDepth, lowest, highest, halfWidth, scale;
    };
    static constexpr Layer kFront{70, 100, 4, 16, 100, 1};
    static constexpr Layer kBack{360, 420, 20, 100, 400, 4};

    // Makes the asteroids from `templateName` under `parent`, spread over the
    // sky, each with its own drift and spin.
    void Create(engine::Engine& engine, const std::string& templateName,
                engine::GameObject& parent);
    // One physics step of `seconds`: every asteroid drifts and spins; one
    // that has passed the right edge comes back at the left edge.
    void Step(float seconds);
    void ResetVelocities();

  private:
    void Place(Asteroid& a, const Layer& layer, float x);
    std::mt19937 random_{AsteroidCount};
};

}  // namespace Controller
