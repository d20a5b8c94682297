#pragma once

#include "content/tracks/PlanetLook.h"
#include "engine/GameObject.h"

namespace content::tracks {

// Under a track's root: "Sun", the planet's light; "Sky", its gradient with
// the sun, moons and stars (and "Sky/Glow", the see-through halos and
// rings); "Backdrop0" to "Backdrop2", the far to near layers of its
// skyline. All of them travel with the camera (ParallaxLayer).
void AddPlanetBackdrop(engine::GameObject& root, const PlanetLook& look);

}  // namespace content::tracks
