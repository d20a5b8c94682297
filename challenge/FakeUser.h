#pragma once

#include "core/GameManager.h"
#include "engine/Routine.h"

namespace Controller {

// Tag of every virtual player's object (the one holding its FakeNetworking).
inline constexpr const char* kVirtualPlayerTag = "VirtualPlayer";

// One virtual player, run by the game manager: its own copy of fakeSave and
// its own FakeNetworking on a new object; a wait of up to 90 s; then cycles,
// each of one to ten downloads from its planet's tracks "1" and "2" (3 to
// 9 s apart), a wait of 30 to 89 s and one upload of its copy to one of
// them, group "1"; a new cycle begins while the game manager isBuffering.
engine::Routine FakeUser(GameManager& gameManager);

}  // namespace Controller
