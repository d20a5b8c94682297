#pragma once

#include "engine/ui/Widgets.h"

namespace Controller {

class GameManager;

// The current planet's particle colour into `color`; without a current
// planet, or with an id outside the six planets, `color` stays as it was.
void SetPlanetParticleColor(const GameManager& gameManager, engine::Color& color);

}  // namespace Controller
