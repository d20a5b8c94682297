#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/CatalogueLevels.h"
#include "engine/math/Vector3.h"
#include "replay/Configuration.h"

namespace Controller {

class GameManager;
class SFXController;

// The four upgradeable parts of a cart, as the garage treats them.
enum class PartKind { Body, Engine, Tire, AfterBurner };

struct PartKindInfo {
    PartKind kind;
    const char* type;     // `Level::Type`
    const char* leveler;  // the leveler panel under "Levelers"
    const char* tag;      // tag of the display cart's part objects
    engine::Vector3 scale;
    void (SFXController::*upgradeSound)();
    int Configuration::*level;
};

// Body, engine, tire, afterburner: the order a whole build is shown in.
const std::array<PartKindInfo, 4>& PartKinds();
const PartKindInfo& InfoOf(PartKind kind);

// Levels of every kind are numbered 0 to 8.
inline constexpr int kTopLevelIndex = 8;

// The player's level of `kind` at `index` (0 to 8), or nullptr when the
// catalogue list is shorter.
const Level* LevelOf(const GameManager& gm, PartKind kind, int index);
// The templates a level's part objects are made from: one for a body,
// engine or afterburner; right then left for tires.
std::vector<std::string> TemplatesOf(const GameManager& gm, PartKind kind, int index);

}  // namespace Controller
