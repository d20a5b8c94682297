#pragma once

#include <vector>

#include "content/EmbeddedFiles.h"
#include "core/Catalogue.h"

namespace content {

// The bosses' recorded races as content/bosses/ had them at build time, in
// the layout of the boss challenge files: "<planetId>BossChallengeData.xml"
// for each planet's boss, "<planetId>FinalBossChallengeData.xml" for the
// race of XILO's series on that planet (ICE to MARS, in that order).
const std::vector<EmbeddedFile>& EmbeddedBossRaceFiles();

// Gives each planet and its boss their race, and the final boss series its
// five. A file that does not read is logged as an error and left out, so its
// boss challenge is missing ("Boss Challenge null" in the lobby), never a crash.
void AttachBossRaces(Controller::Catalogue& catalogue, const std::vector<EmbeddedFile>& files);

}  // namespace content
