#pragma once

#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleTrail.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {

class EffectsTest : public EngineFixture {
  protected:
    // A stopped system with no rate, ready to be set up and played.
    ParticleSystem& AddQuietSystem() {
        GameObject& object = engine.CreateObject("Effect");
        object.SetActive(false);
        ParticleSystem& ps = object.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.emission.rateOverTime = 0;
        object.SetActive(true);
        return ps;
    }

    // `seconds` of frames of 1/50 s.
    static void Run(ParticleSystem& ps, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 50 + 0.5f); i < n; ++i) ps.Simulate(0.02f);
    }
};

}  // namespace engine::testing
