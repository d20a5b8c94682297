/*
 * Switches a scenery object's renderer on and off as a collider tagged "TerrainTrigger" enters and
 * leaves it, ignoring other colliders.
 */
#include "race/MidgroundObject.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace Controller {

namespace {
bool IsTerrainTrigger(const engine::Collider& other) {
    return other.gameObject().CompareTag("TerrainTrigger");
}
}  // namespace

void MidgroundObject::Awake() {
    meshRenderer = &RequireComponent<engine::MeshRenderer>(gameObject());
    meshRenderer->SetEnabled(false);
}

void MidgroundObject::OnTriggerEnter(engine::Collider& other) {
    if (IsTerrainTrigger(other)) meshRenderer->SetEnabled(true);
}

// Overlaps are not counted, so this relies on one tagged collider at a time.
void MidgroundObject::OnTriggerExit(engine::Collider& other) {
    if (IsTerrainTrigger(other)) meshRenderer->SetEnabled(false);
}

}  // namespace Controller
