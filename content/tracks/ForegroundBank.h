#pragma once

#include <vector>

#include "content/tracks/PlanetLook.h"
#include "content/tracks/TrackDefinition.h"
#include "engine/GameObject.h"

namespace content::tracks {

// The planet's ground in front of the track, between its near cut and the
// camera: a bank a few metres below the driving surface, so that the props
// nearest the camera stand on ground. It stays under the camera's line to
// the track's near lip, and falls away in front of gaps and drops.
class ForegroundBank {
  public:
    explicit ForegroundBank(const TrackDefinition& track);
    // m, the bank's height at (x, z); x from the track's near edge toward the camera.
    float HeightAt(float x, float z) const;
    // Adds "ForegroundBank" under `root`: the bank in the planet's ground
    // colours, drawn in stretches, before the rest of the scene.
    void Build(engine::GameObject& root, const PlanetLook& look) const;

  private:
    float zStart_ = 0;
    std::vector<float> heights_;  // the bank's line along the cut, every kSpacing m
};

}  // namespace content::tracks
