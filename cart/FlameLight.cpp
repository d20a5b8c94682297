#include "cart/FlameLight.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

void FlameLight::Awake() {
    light = gameObject().GetComponent<engine::Light>();
    if (light) InactiveIntensity = light->intensity;
}

void FlameLight::Activate() {
    isActivating = true;
    isDeactivating = false;
}

void FlameLight::Deactivate() {
    isDeactivating = true;
    isActivating = false;
}

void FlameLight::Update() {
    if (!light) return;
    if (isActivating) {
        // Exact equality: the easing may stop a hair short, and then the
        // light keeps easing by nothing, which is harmless.
        if (light->intensity == ActiveIntensity) {
            isActivating = false;
        } else {
            light->intensity += (ActiveIntensity - light->intensity) * 0.02f;
        }
    } else if (isDeactivating) {
        if (light->intensity == InactiveIntensity) {
            isDeactivating = false;
        } else {
            light->intensity = InactiveIntensity;
        }
    }
}
