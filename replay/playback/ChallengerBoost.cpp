/*
 * Destroys its own game object when a collider tagged as the challenger's cart root enters.
 */
#include "replay/playback/ChallengerBoost.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace Controller {

void ChallengerBoost::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("RacingChallengerCartRoot")) engine().Destroy(gameObject());
}

}  // namespace Controller
