/*
 * Finds the current planet's slot in the game manager's colour table and copies its four values,
 * leaving early when a lookup finds nothing or the table is too short.
 */
#include "replay/playback/ChallengerPlanetColor.h"

#include "core/GameManager.h"
#include "core/Player.h"

namespace Controller {

void SetPlanetParticleColor(const GameManager& gameManager, engine::Color& color) {
    const auto planet = gameManager.GetCurrentPlanet();
    if (!planet) return;
    const auto slot = PlanetSlot(planet->planetId);
    if (!slot || *slot >= gameManager.planetParticleColors.size()) return;
    const auto& c = gameManager.planetParticleColors[*slot];
    color = {c[0], c[1], c[2], c[3]};
}

}  // namespace Controller
