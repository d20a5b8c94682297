#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace Controller {

// The six planet backdrops of a scene ("IceScene", "SandScene", ...),
// children of the scene's objects: the garage and the race lobby each show
// the current planet's.
struct PlanetScenery {
    engine::GameObject *IceScene = nullptr, *PoisonScene = nullptr, *MoonScene = nullptr,
                       *SandScene = nullptr, *RingScene = nullptr, *MarsScene = nullptr;

    // The six under `sceneObjects`; a missing one is a fault of the scene data.
    static PlanetScenery Find(engine::GameObject& sceneObjects);
    // The backdrop of a planet id ("ICE", "SAND", "MOON", "POISON", "MARS",
    // "RING"); nullptr for any other id.
    engine::GameObject* Of(std::string_view planetId) const;
    // Shows the backdrop of `planetId` and hides the other five; false, with
    // nothing changed, for an id without a backdrop.
    bool ShowOnly(std::string_view planetId) const;
};

}  // namespace Controller
