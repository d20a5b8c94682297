/*
 * One table ties each planet id to an object name and to the struct field that holds the object.
 * Filling, looking up and showing all loop over it, so a new backdrop needs a row here as well as
 * a field.
 */
#include "core/PlanetScenery.h"

#include <array>

#include "engine/GameObject.h"

namespace Controller {

namespace {
struct Backdrop {
    std::string_view planetId;
    std::string_view objectName;
    engine::GameObject* PlanetScenery::*field;
};
constexpr std::array<Backdrop, 6> kBackdrops{{
    {"ICE", "IceScene", &PlanetScenery::IceScene},
    {"SAND", "SandScene", &PlanetScenery::SandScene},
    {"MOON", "MoonScene", &PlanetScenery::MoonScene},
    {"POISON", "PoisonScene", &PlanetScenery::PoisonScene},
    {"MARS", "MarsScene", &PlanetScenery::MarsScene},
    {"RING", "RingScene", &PlanetScenery::RingScene},
}};
}  // namespace

PlanetScenery PlanetScenery::Find(engine::GameObject& sceneObjects) {
    PlanetScenery scenery;
    for (const Backdrop& b : kBackdrops)
        scenery.*b.field = &sceneObjects.RequireChild(b.objectName);
    return scenery;
}

engine::GameObject* PlanetScenery::Of(std::string_view planetId) const {
    for (const Backdrop& b : kBackdrops) {
        if (planetId == b.planetId) return this->*b.field;
    }
    return nullptr;
}

bool PlanetScenery::ShowOnly(std::string_view planetId) const {
    engine::GameObject* shown = Of(planetId);
    if (!shown) return false;
    // Compares pointers, so the field that Of returned is switched on and the rest off. All six
    // are dereferenced, which is why the struct should come from Find.
    for (const Backdrop& b : kBackdrops) (this->*b.field)->SetActive(this->*b.field == shown);
    return true;
}

}  // namespace Controller
