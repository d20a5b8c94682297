/*
 * Eases a flame's scale and the shared boost loop toward their active values, and resets them in
 * one step. Activate and Deactivate only set flags, each clearing the other's, so the latest call
 * decides what Update does. Awake must come before both, since it records the scale to return to.
 */
#include "cart/Flame.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace Controller {

namespace {
// Vectors this close count as equal, as the engine's tolerance has it.
bool NearlyEqual(engine::Vector3 a, engine::Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void Flame::Awake() {
    InactiveScale = transform().localScale();
    if (engine::GameObject* loop =
            engine().FindPath("SFXController/AudioSources/Racing/BoostActiveLoop")) {
        BoostLoop = loop->GetComponent<engine::AudioSource>();
    }
}

void Flame::Activate() {
    isActivating = true;
    isDeactivating = false;
}

void Flame::Deactivate() {
    isDeactivating = true;
    isActivating = false;
}

void Flame::Update() {
    engine::Transform& t = transform();
    if (isActivating) {
        if (NearlyEqual(t.localScale(), ActiveScale)) {
            isActivating = false;
            return;
        }
        // A share of what is left, not a fixed step: from 0 toward 1 the scale goes 0.04, then
        // 0.0784, slowing as it nears the target.
        constexpr float kGrowth = 0.04f;
        t.SetLocalScale(engine::Vector3::Lerp(t.localScale(), ActiveScale, kGrowth));
        if (BoostLoop) {
            BoostLoop->volume = Lerp(BoostLoop->volume, ActivatedVolume, kGrowth);
            BoostLoop->pitch = Lerp(BoostLoop->pitch, ActivatedPitch, kGrowth);
        }
    } else if (isDeactivating) {
        // The update after the snap lands here and clears the flag, so the loop is not reset again
        // every frame.
        if (NearlyEqual(t.localScale(), InactiveScale)) {
            isDeactivating = false;
            return;
        }
        t.SetLocalScale(InactiveScale);
        if (BoostLoop) {
            BoostLoop->volume = IdleVolume;
            BoostLoop->pitch = IdlePitch;
        }
    }
}

}  // namespace Controller
