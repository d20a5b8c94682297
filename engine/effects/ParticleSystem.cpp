/*
 * Moves particles held in parallel arrays, where one index names the same particle in each. Update
 * passes the frame time to Simulate, which ages and moves the living, advances the cycle clock and
 * asks Emit for what fell due; Emit turns bursts and rate into a count, and Spawn adds that many
 * within the limit. Enabling also lists the system in EffectsWorld; disabling takes it off, stops
 * it and clears it.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/effects/EffectsWorld.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

// Any unit vector at right angles to `v`.
Vector3 Perpendicular(Vector3 v) {
    // The cross product of parallel vectors is zero, so a vector near the x axis, such as (1, 0,
    // 0), is crossed with up instead.
    Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
    return Vector3::Cross(v, other).Normalized();
}

uint32_t NextSeed() {
    // Each system its own generator; fixed seeds keep runs repeatable.
    static uint32_t seed = 1;
    return seed++;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(NextSeed()) {}

void ParticleSystem::Play() {
    isPaused_ = false;
    // Resuming from a pause ends here, so the clock and the carried fraction go on and no burst
    // repeats.
    if (isPlaying_) return;
    isPlaying_ = true;
    pendingEmission_ = 0;
    Emit(time_, time_, true);  // the bursts due at the start
}

void ParticleSystem::Pause() {
    if (isPlaying_ || !positions_.empty()) isPaused_ = true;
}

void ParticleSystem::Stop() {
    isPlaying_ = false;
    isPaused_ = false;
    time_ = 0;
}

void ParticleSystem::Clear() {
    positions_.clear();
    velocities_.clear();
    ages_.clear();
    lifetimes_.clear();
    sizes_.clear();
    colors_.clear();
}

void ParticleSystem::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    pendingEmission_ = 0;
    // This empty span fires only bursts set for exactly this time; the next step's span excludes
    // its start, so they do not fire twice.
    if (isPlaying_ && !isPaused_) Emit(time_, time_, true);
}

void ParticleSystem::OnEnable() {
    engine().GetSubsystem<EffectsWorld>().effects_.push_back(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    std::erase(engine().GetSubsystem<EffectsWorld>().effects_, this);
    Stop();
    Clear();
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (isPaused_ || (!isPlaying_ && positions_.empty())) return;

    for (size_t i = 0; i < positions_.size();) {
        ages_[i] += dt;
        if (ages_[i] >= lifetimes_[i]) {
            // The last particle now sits at i, so i must not advance.
            RemoveAt(i);
            continue;
        }
        velocities_[i].y -= kGravity * gravityModifier * dt;
        positions_[i] += velocities_[i] * dt;
        ++i;
    }
    if (!isPlaying_) return;

    float from = time_;
    time_ += dt;
    // With duration 5, a 0.2 s step from 4.9 emits for 4.9 to 5, then wraps and emits for 0 to 0.1
    // as a new cycle.
    Emit(from, std::min(time_, duration), false);
    while (time_ >= duration) {
        if (!loop) {
            isPlaying_ = false;
            time_ = 0;
            return;
        }
        time_ -= duration;
        Emit(0, time_, true);
    }
}

// Particles due in the cycle's span from `fromTime` (itself included at the
// start of a cycle) to `toTime`.
void ParticleSystem::Emit(float fromTime, float toTime, bool fromCycleStart) {
    if (!emission.enabled) return;
    int count = 0;
    for (const ParticleBurst& burst : emission.bursts) {
        bool afterStart = fromCycleStart ? burst.time >= fromTime : burst.time > fromTime;
        if (afterStart && burst.time <= toTime) count += burst.count;
    }
    // At 10 per second, a 0.016 s frame adds 0.16: the seventh reaches 1.12, spawns one particle
    // and carries 0.12.
    pendingEmission_ += emission.rateOverTime * (toTime - fromTime);
    // A rate times whole seconds should give whole particles despite rounding.
    int whole = static_cast<int>(pendingEmission_ + 1e-4f);
    pendingEmission_ -= static_cast<float>(whole);
    Spawn(count + whole);
}

void ParticleSystem::Spawn(int count) {
    // The room left is negative if maxParticles was lowered below the living count; the next line
    // then spawns nothing.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    const Transform& t = transform();
    Vector3 origin = t.position();
    Quaternion turn = t.rotation();
    Vector3 axis = direction.Normalized();
    Vector3 side = Perpendicular(axis);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count; ++i) {
        // A direction inside the cone, and a start point inside the ball.
        float tilt = unit(random_) * coneAngle * kDegToRad;
        float spinDegrees = unit(random_) * 360;
        // Tilts the axis toward side by up to coneAngle, then spins the result around the axis.
        Vector3 dir = Quaternion::AngleAxis(spinDegrees, axis) *
                      (axis * std::cos(tilt) + side * std::sin(tilt));
        Vector3 offset = Vector3{unit(random_) - 0.5f, unit(random_) - 0.5f, unit(random_) - 0.5f} *
                         (2 * shapeRadius);
        positions_.push_back(origin + turn * offset);
        velocities_.push_back(turn * dir * Draw(startSpeed));
        ages_.push_back(0);
        lifetimes_.push_back(std::max(1e-3f, Draw(startLifetime)));
        sizes_.push_back(Draw(startSize));
        colors_.push_back(startColor);
    }
}

void ParticleSystem::RemoveAt(size_t i) {
    // Order does not matter to drawing: swap the last one in.
    auto pop = [i](auto& v) {
        v[i] = v.back();
        v.pop_back();
    };
    pop(positions_);
    pop(velocities_);
    pop(ages_);
    pop(lifetimes_);
    pop(sizes_);
    pop(colors_);
}

float ParticleSystem::Draw(FloatRange range) {
    // Equal bounds use up no random number; the other case sorts the bounds, since the
    // distribution needs the lower one first.
    if (range.min == range.max) return range.min;
    return std::uniform_real_distribution<float>(std::min(range.min, range.max),
                                                 std::max(range.min, range.max))(random_);
}

}  // namespace engine
