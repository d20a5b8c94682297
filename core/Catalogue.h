#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CatalogueLevels.h"
#include "core/CatalogueRecords.h"

namespace Controller {

// Linear RGBA, 0 to 1.
using CatalogueColor = std::array<float, 4>;

// What an engine material named by the catalogue looks like.
struct MaterialLook {
    CatalogueColor color{1, 1, 1, 1};
    float metallic = 0;    // 0 to 1
    float smoothness = 0;  // 0 to 1
};

// The fixed game data the game manager carries as scene data. The lists
// hold shared records: copying a Catalogue shares them, it never duplicates.
struct Catalogue {
    // Exactly six, in planet slot order: the index is the planet slot.
    PlanetList planets;
    // The bosses, found by `CharacterName == bossId`, and the guide "MIMO".
    CharacterList characters;
    // XILO's series of five races, its dialogues and recorded races.
    FinalBossSeries finalBoss;
    // Per planet: "<planetId>1", "<planetId>2", ... without gaps.
    TrackList tracks;

    // Nine levels each, `LevelInt` equal to the position.
    BodyLevelList BodyLevels;
    EngineLevelList EngineLevels;
    TireLevelList TireLevels;
    AfterBurnerLevelList AfterBurnerLevels;
    // The same levels wearing the challenger's look.
    BodyLevelList ChallengerBodyLevels;
    EngineLevelList ChallengerEngineLevels;
    TireLevelList ChallengerTireLevels;
    AfterBurnerLevelList ChallengerAfterBurnerLevels;

    // The standard entry of each comes first: it dresses default challengers.
    PurchasableMaterialList MainBodyMaterials;
    PurchasableMaterialList SecondaryBodyMaterials;
    PurchasableMaterialList RimMaterials;

    // Lobby skies by planet slot (index 1 is the SAND sky), engine material names.
    std::vector<std::string> skyboxeMaterials;
    // Dust colours of the carts by planet slot.
    std::vector<CatalogueColor> planetParticleColors;
    // Every engine material the lists name (paints, rims, skies), by name.
    std::map<std::string, MaterialLook, std::less<>> materialLooks;

    // The planet that beating `planetId`'s boss unlocks; nullptr after the
    // last one (whose boss unlocks "FINAL") and for an unknown id.
    std::shared_ptr<Planet> NextPlanet(std::string_view planetId) const;
};

}  // namespace Controller
