#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A value drawn at random between two bounds for each new particle; one
// number makes both bounds the same.
struct FloatRange {
    float min = 1, max = 1;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    bool operator==(const FloatRange&) const = default;
};

struct ParticleBurst {
    float time = 0;  // s into each cycle
    int count = 10;
};

struct EmissionModule {
    bool enabled = true;                // off: no new particles; the living ones live on
    float rateOverTime = 10;            // particles per second while playing
    std::vector<ParticleBurst> bursts;  // extra particles at fixed times of each cycle
};

// A particle effect on its object. It keeps the state game code sets
// (playing, emission, start values, time) and moves simple particles once a
// frame, in world space, for a renderer to draw. Changes to the start values
// apply to particles born afterwards. An idle system (not playing, no
// particles left) costs one test per frame.
class ParticleSystem final : public Component {
  public:
    float duration = 5;                 // s, one cycle
    bool loop = true;                   // cycles again after `duration`; otherwise stops emitting
    bool playOnAwake = true;            // plays as soon as its object is switched on
    FloatRange startLifetime = 1;       // s
    FloatRange startSpeed = 2;          // m/s
    FloatRange startSize = 1;           // m
    Color startColor;                   // RGBA, 0..1
    float gravityModifier = 0;          // times 9.81 m/s², downward
    Vector3 direction = Vector3::Up();  // of emission, in the object's axes
    float coneAngle = 25;               // degrees around `direction`
    float shapeRadius = 0;              // m, particles start anywhere in this ball
    int maxParticles = 200;
    EmissionModule emission;

    ParticleSystem();

    // Starts or resumes; playing already, nothing changes.
    void Play();
    // Freezes particles and time.
    void Pause();
    // No more particles; those alive fade out over their lifetimes.
    void Stop();
    void Clear();
    bool isPlaying() const { return isPlaying_; }
    bool isPaused() const { return isPaused_; }
    bool isEmitting() const { return isPlaying_ && !isPaused_ && emission.enabled; }

    // Seconds into the current cycle; setting it re-arms the bursts after it.
    float time() const { return time_; }
    void SetTime(float seconds);

    int particleCount() const { return static_cast<int>(positions_.size()); }
    std::span<const Vector3> positions() const { return positions_; }
    std::span<const Vector3> velocities() const { return velocities_; }
    std::span<const float> ages() const { return ages_; }  // s since birth
    std::span<const float> lifetimes() const { return lifetimes_; }
    std::span<const float> sizes() const { return sizes_; }
    std::span<const Color> colors() const { return colors_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Advances by `dt` seconds as one frame would (Update does this).
    void Simulate(float dt);

  private:
    void Emit(float fromTime, float toTime, bool fromCycleStart);
    void Spawn(int count);
    void RemoveAt(size_t i);
    float Draw(FloatRange range);

    bool isPlaying_ = false;
    bool isPaused_ = false;
    float time_ = 0;
    float pendingEmission_ = 0;  // fractional particles carried between frames
    std::minstd_rand random_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> velocities_;
    std::vector<float> ages_;
    std::vector<float> lifetimes_;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
};

}  // namespace engine
