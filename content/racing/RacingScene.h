#pragma once

#include "engine/Scene.h"

namespace content {

// The racing scene: the race's controllers, the two lanes' cart holders,
// the race camera, the race UI and the scenery.
void BuildRacingScene(engine::Scene& scene);

}  // namespace content
