#pragma once

#include <vector>

#include "engine/Engine.h"

namespace engine {

// The particle systems and trails that are active and enabled, kept up to
// date by the components themselves, so that a renderer finds them without
// walking the whole scene every frame.
class EffectsWorld : public Subsystem {
  public:
    explicit EffectsWorld(Engine&) {}

    // Systems and trails together, in the order they became active: the
    // order they are drawn in, one over the other.
    const std::vector<const Component*>& effects() const { return effects_; }

  private:
    std::vector<const Component*> effects_;

    friend class ParticleSystem;
    friend class ParticleTrail;
};

}  // namespace engine
