#pragma once

#include <string>
#include <string_view>

#include "core/CatalogueRecords.h"
#include "replay/PlayerChallenge.h"

// The XML layout of the boss challenge files (root "PlayerChallenge", the
// replay and its configuration field by field) and of the track files (root
// "Track"). The replay's array texts are stored unchanged.
namespace Controller::Xml {

std::string WritePlayerChallenge(const PlayerChallenge& challenge);
// Starts from PlayerChallenge() and Replay() (x offset -8, no configuration)
// and overwrites what the file holds; unknown elements are skipped. Throws
// ReadError.
PlayerChallenge ReadPlayerChallenge(std::string_view text);

// "track_id" and the name of the track's template.
std::string WriteTrack(const Track& track);

}  // namespace Controller::Xml
