#include "replay/playback/ChallengerTire.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

namespace Controller {

void ChallengerTire::Start() { isGrounded = false; }

void ChallengerTire::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Track")) isGrounded = true;
}

// A tire that leaves the track stays ungrounded until it touches it again.
void ChallengerTire::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Track")) isGrounded = false;
}

}  // namespace Controller
