#pragma once

// Names of the scene objects that components of several subsystems look up.
// The scenes create them under these names and every look-up uses the same
// constant, so a rename cannot leave a look-up behind.
namespace Controller::SceneObjects {

// Carries the game manager and the name filter; survives scene changes.
inline constexpr const char* kGameManager = "GAMEMANAGER";
// Carries the race, its timer and the playback in the racing scene.
inline constexpr const char* kRacingEventSystem = "RacingEventSystem";

}  // namespace Controller::SceneObjects
