#pragma once

#include "engine/GameObject.h"

namespace content::tracks {

// The look of the finish: a chequered banner facing the camera at the top of
// the near pole, and a chequered strip across the ground on the line.
// `line` is the track's "FinishLine"; the banner stays still while the
// poles spin. groundY and finishZ in metres, xMin..xMax the ground's width.
void AddFinishBanner(engine::GameObject& line, float groundY, float finishZ, float xMin,
                     float xMax);

}  // namespace content::tracks
