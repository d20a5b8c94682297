#pragma once

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace content::tracks {

// A backdrop that travels with the camera the scene is seen through: it
// keeps its offset from the camera across and up, and goes along with
// `follow` of the camera's travel along the track, so that nearer layers
// slide by faster than far ones. Its shape repeats every `period` m along
// the track, so it never runs out however long the track.
class ParallaxLayer : public engine::Component {
  public:
    engine::Vector3 offset;  // m from the camera; z where the layer starts
    float follow = 1;        // 0..1; 1 stays put on the screen, like the sky
    float period = 0;        // m; 0 for a layer that moves with the camera (follow 1)

    // After the camera has moved in the physics step.
    void Update() override;
};

// Gives the camera the scene is seen through this background colour while
// the object is on: the sky's horizon behind whatever the backdrops leave.
class SkyBackground : public engine::Component {
  public:
    engine::Color color{};

    void OnEnable() override;
};

}  // namespace content::tracks
