#pragma once

#include "engine/Scene.h"

namespace content {

// "RacingCanvas": the in-race UI (clock, countdown, drive controls, forfeit,
// fuel, elevation warning, distance display), the after-race UI with the
// result panel and the exit buttons, and the loading screen with the start
// button. Objects that show only at some moment start hidden.
void BuildRacingCanvas(engine::Scene& scene);

}  // namespace content
