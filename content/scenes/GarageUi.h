#pragma once

#include "engine/Scene.h"

namespace content {

// "GarageCanvas" with its top bar, levelers, paint shop and boxes.
void BuildGarageCanvas(engine::Scene& scene);

}  // namespace content
