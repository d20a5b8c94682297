#pragma once

#include "content/tracks/ForegroundBank.h"
#include "content/tracks/PlanetLook.h"
#include "content/tracks/TrackDefinition.h"
#include "engine/GameObject.h"

namespace content::tracks {

// Under a track's root: "Hinterland", the planet's ground running on behind
// the track toward the backdrops (no collider: only the track is driven
// on), and "Scenery", the planet's props standing on it along the whole
// track, each a MidgroundObject shown only near the cart the camera follows,
// the nearest on the foreground `bank`, which it adds too.
void AddPlanetScenery(engine::GameObject& root, const TrackDefinition& track,
                      const PlanetLook& look, const ForegroundBank& bank);

}  // namespace content::tracks
