/*
 * Keeps a queue of world positions, oldest at the front: Simulate ages the points, drops expired
 * ones from the front, then, while playing, adds the current position once the object is far
 * enough from the newest point.
 */
#include "engine/effects/ParticleTrail.h"

#include "engine/Engine.h"
#include "engine/effects/EffectsWorld.h"

namespace engine {

void ParticleTrail::OnEnable() {
    engine().GetSubsystem<EffectsWorld>().effects_.push_back(this);
    if (playOnAwake) Play();
}

void ParticleTrail::OnDisable() {
    std::erase(engine().GetSubsystem<EffectsWorld>().effects_, this);
    Pause();
    Clear();
}

void ParticleTrail::Update() { Simulate(engine().time().deltaTime); }

void ParticleTrail::Simulate(float dt) {
    if (!isPlaying_ && points_.empty()) return;
    for (Point& p : points_) p.age += dt;
    while (!points_.empty() && points_.front().age >= time) points_.pop_front();
    if (!isPlaying_) return;
    Vector3 here = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, 0});
        // Over the limit, the oldest point gives way before its time is up.
        if (static_cast<int>(points_.size()) > maxPoints) points_.pop_front();
    }
}

}  // namespace engine
