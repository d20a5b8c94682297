#pragma once

#include "engine/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
}

namespace Controller {

// An afterburner flame: it grows while the boost fires and snaps back when
// it stops, and moves the boost loop's volume and pitch with it. Every
// flame in the race drives the same loop, so the last one updated in a
// frame sets it.
class Flame : public engine::Component {
  public:
    engine::Vector3 ActiveScale{1, 1, 1};  // local scale while firing; scene data
    engine::Vector3 InactiveScale;         // the local scale at creation
    bool isActivating = false;
    bool isDeactivating = false;
    engine::AudioSource* BoostLoop =
        nullptr;  // "SFXController/AudioSources/Racing/BoostActiveLoop"
    float IdleVolume = 0.25f, IdlePitch = 0.75f;
    float ActivatedVolume = 0.85f, ActivatedPitch = 1;

    void Activate();
    void Deactivate();

    void Awake() override;
    // Grows 4 % of the way each frame while activating; snaps back at once
    // while deactivating.
    void Update() override;
};

}  // namespace Controller
