#pragma once

#include "engine/net/Form.h"
#include "replay/PlayerChallenge.h"

namespace Controller {

// The upload form of a finished race: 21 fields in the order the server
// reads them, the eight replay arrays as the replay holds them, each checked
// by decoding it. "challengeId" is always "1" (the server gives the id); track and
// user name are the record's own. `vehiclePowerGroup` is the group of the
// replay's vehicle power (GameManager::GetVehiclePowerGroup).
// `sendsUsername` false leaves out the last field (a virtual player's 20).
// Throws ReplayFormatError when a replay text is not valid, and
// std::invalid_argument when the record has no replay.
engine::Form BuildSaveChallengeForm(const PlayerChallenge& playerChallenge, int vehiclePowerGroup,
                                    bool sendsUsername = true);

}  // namespace Controller
