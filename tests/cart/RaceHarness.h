#pragma once

#include <filesystem>
#include <string>

#include "cart/CartController.h"
#include "core/Catalogue.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace Controller {
class GameManager;
class RaceController;
class TimerController;
}  // namespace Controller

// The racing scene with a track and the player's cart, set up and started
// the way the race does it, on the engine's simulated clock. The tests and
// the benchmarks share it.
class RaceHarness {
  public:
    static const Controller::Catalogue& TheCatalogue();

    RaceHarness();
    ~RaceHarness();
    RaceHarness(const RaceHarness&) = delete;
    RaceHarness& operator=(const RaceHarness&) = delete;

    // Builds the race on `trackId` (its planet's gravity) with all four
    // part levels at `level`, and waits for the start button.
    void SetUpRace(const std::string& trackId, int level = 0);
    // Presses start: the countdown runs; `RunCountdown` waits for "GO".
    void PressStart();
    void RunCountdown();
    // Game time in frames of 1/60 s (the physics steps fall between them).
    void RunFor(double seconds);
    // Exactly `n` physics steps, one frame each.
    void Steps(int n);

    // Drops the cart at `z` on the ground of the track, standing still.
    void PlaceCartAt(float z, float lift = 0.05f);
    float GroundY(float z) const;

    Controller::CartController& cart() const;
    engine::Rigidbody& body() const { return *cart().rigidBody(); }
    Controller::GameManager& gameManager() const { return *gameManager_; }
    Controller::RaceController& race() const;
    Controller::TimerController& timer() const;
    // Presses or releases an on-screen control the way a finger does.
    void Press(const char* button);
    void Release(const char* button);

    engine::Engine engine;
    std::string trackId;

  private:
    std::filesystem::path dataFolder_;
    Controller::GameManager* gameManager_ = nullptr;
};
