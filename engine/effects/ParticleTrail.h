#pragma once

#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A ribbon left behind its object: while playing it drops a point wherever
// the object has moved far enough; every point fades out after `time`. A
// paused trail drops no points and the ribbon it has fades away.
class ParticleTrail final : public Component {
  public:
    float time = 0.5f;               // s a point lives
    float minVertexDistance = 0.1f;  // m between points
    float startWidth = 0.3f;         // m at the object
    float endWidth = 0;              // m at the oldest point
    Color color;
    int maxPoints = 256;
    bool playOnAwake = false;

    void Play() { isPlaying_ = true; }
    void Pause() { isPlaying_ = false; }
    void Clear() { points_.clear(); }
    bool isPlaying() const { return isPlaying_; }

    struct Point {
        Vector3 position;  // world
        float age;         // s
    };
    // Oldest first.
    const std::deque<Point>& points() const { return points_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Advances by `dt` seconds as one frame would (Update does this).
    void Simulate(float dt);

  private:
    bool isPlaying_ = false;
    std::deque<Point> points_;
};

}  // namespace engine
