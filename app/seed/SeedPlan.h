#pragma once

#include <string>
#include <vector>

#include "core/Catalogue.h"
#include "replay/Configuration.h"

namespace app {

// One race of a seed: the track and the cart the bot drives on it.
struct SeedRace {
    std::string trackId;
    int powerGroup = 1;  // vehicle power group of the build, 1 to 8
    Controller::Configuration configuration;
    std::string username;
};

// `count` builds whose vehicle power falls in `group`, spread evenly from the
// group's weakest to its strongest, each with a paint of its own; fewer when
// the group holds fewer builds (none for group 0: no build reaches it).
std::vector<Controller::Configuration> BuildsOfGroup(const Controller::Catalogue& catalogue,
                                                     int group, int count);

// Every race of a seed: each track for each group, `perGroup` builds each,
// driven under a few racers' names.
std::vector<SeedRace> PlanSeed(const Controller::Catalogue& catalogue,
                               const std::vector<std::string>& trackIds,
                               const std::vector<int>& groups, int perGroup);

}  // namespace app
