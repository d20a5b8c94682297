#pragma once

#include "core/Catalogue.h"
#include "engine/Engine.h"

namespace content::tracks {

// Registers a template for every catalogue track, under the track's
// `Template` name ("TrackICE1", ...). An instance holds:
//   "Ground<n>"            the pieces of ground, tagged "Track": mesh collider and mesh
//   "FinishLine"           a trigger slab across both lanes, with the spinning "Pole1", "Pole2"
//   "PlayerBoosts"         fuel pick-ups in the player's lane, tagged "FuelSmall" or "FuelLarge"
//   "PlayerTraps"          trigger zones in pits, tagged "PlayerTrap"
//   "StartBarrier"         a wall behind the start that a reversing cart stops against
//   "EndWall"              a wall past the run-off, tagged "Track"
// and, on the root, the TrackGround the race checks carts against.
// Throws TrackDataError for a catalogue track without built-in data.
void RegisterTrackTemplates(engine::Engine& engine, const Controller::Catalogue& catalogue);

// Builds the track of `trackId` under `root` (what the template does).
void BuildTrack(engine::GameObject& root, const std::string& trackId);

}  // namespace content::tracks
