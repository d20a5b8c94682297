#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "replay/Configuration.h"

namespace Controller {

class Player;

// One upgrade level of a cart part. The four kinds below add their own
// values; everything but `Type` is catalogue data (content/catalogue/).
// Object templates are named by the engine's template registry.
struct Level {
    // "Body", "Engine", "Tire" or "AfterBurner", set by the kind.
    std::string Type;
    // Position in its list, from 0.
    int LevelInt = 0;
    // Item id, unique over all levels and materials ("B11", "E12", ...).
    std::string Name;
    // Price in coins; the garage buys it back at 0.75 of this.
    int Cost = 0;
    // Share of the vehicle power, which picks the challengers a cart meets.
    int ItemPower = 0;

    // True unless the profile owns this level (exact text).
    bool IsLocked(const Player& player) const;
    // Gives the level to the profile after a purchase; owned levels stay as they are.
    void UnlockLevel(Player& player) const;

  protected:
    explicit Level(std::string type) : Type(std::move(type)) {}
};

struct BodyLevel : Level {
    BodyLevel() : Level("Body") {}
    // Full durability of the cart body; hits above 500 and scraping use it up.
    int Durability = 0;
    std::string Template;
};

struct EngineLevel : Level {
    EngineLevel() : Level("Engine") {}
    // Top speed without afterburner, display speed (m/s × 3).
    float MaxSpeed = 0;
    // Drive force along the track while driving, N (braking uses 1.5×).
    float MaxTorque = 0;
    std::string Template;
};

struct TireLevel : Level {
    TireLevel() : Level("Tire") {}
    // Upward speed a jump adds, m/s.
    float JumpForce = 0;
    std::string RightTemplate;
    std::string LeftTemplate;
};

struct AfterBurnerLevel : Level {
    AfterBurnerLevel() : Level("AfterBurner") {}
    // Top-speed gain while the boost fires, display speed.
    float MaxSpeedIncrease = 0;
    // Fuel at the start of a race, of a tank of 1000.
    int StartingFuel = 0;
    std::string Template;
};

// Records are shared by reference, never copied: every scene holds the same ones.
using BodyLevelList = std::vector<std::shared_ptr<BodyLevel>>;
using EngineLevelList = std::vector<std::shared_ptr<EngineLevel>>;
using TireLevelList = std::vector<std::shared_ptr<TireLevel>>;
using AfterBurnerLevelList = std::vector<std::shared_ptr<AfterBurnerLevel>>;

// Level `index` of a part kind's list. An index outside 0 to 8 or past the
// list's end is a fault of the caller: std::out_of_range naming the kind.
template <class LevelOfKind>
const LevelOfKind& LevelAt(const std::vector<std::shared_ptr<LevelOfKind>>& levels, int index) {
    if (index < 0 || index > kHighestLevelIndex || static_cast<size_t>(index) >= levels.size()) {
        throw std::out_of_range(LevelOfKind{}.Type + " level " + std::to_string(index) +
                                " is outside 0 to " + std::to_string(kHighestLevelIndex) +
                                " or its list of " + std::to_string(levels.size()));
    }
    return *levels[static_cast<size_t>(index)];
}

}  // namespace Controller
