#pragma once

#include <string>
#include <vector>

#include "core/Player.h"

namespace Controller {

// Resets the values a profile file can hold but no rule of the game can use
// to the nearest sound ones: coins that are not a finite amount of 0 or more
// (to 0), negative ribbons (to 0), cart levels outside 0 to 8 (to 0 or 8),
// and a name that is not clean (CleanName). Answers one line per change, for
// the log; none for a sound profile.
std::vector<std::string> RepairProfileValues(Player& player);

}  // namespace Controller
