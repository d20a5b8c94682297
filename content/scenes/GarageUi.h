#pragma once

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace content {

// "GarageCanvas" with its top bar, levelers, paint shop and boxes.
void BuildGarageCanvas(engine::Scene& scene);
// The paint shop's swatch button, "BodyMaterialButton".
void RegisterGarageTemplates(engine::Engine& engine);

}  // namespace content
