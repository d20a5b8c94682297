#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Controller {

// The catalogue has nine levels of each part kind: indices 0 to 8.
inline constexpr int kHighestLevelIndex = 8;

// One cart build: four level indices into the catalogue lists (0 is the first
// level; whoever indexes the catalogue checks them) and three material
// identifiers. Shared by reference: the profile's own configuration and the
// one a recorded replay points at are the same object. It lives with the
// replay records, which carry one, below the profile that owns one.
struct Configuration {
    int BodyLevel = 0;
    int EngineLevel = 0;
    int TireLevel = 0;
    int AfterBurnerLevel = 0;
    std::optional<std::string> MainBodyMaterialId;
    std::optional<std::string> SecondaryBodyMaterialId;
    std::optional<std::string> RimMaterialId;

    Configuration() = default;
    Configuration(int bodyLevel, int engineLevel, int tireLevel, int afterburnerLevel,
                  std::string mainBodyMaterialId, std::string secondaryBodyMaterialId,
                  std::string rimMaterialId)
        : BodyLevel(bodyLevel),
          EngineLevel(engineLevel),
          TireLevel(tireLevel),
          AfterBurnerLevel(afterburnerLevel),
          MainBodyMaterialId(std::move(mainBodyMaterialId)),
          SecondaryBodyMaterialId(std::move(secondaryBodyMaterialId)),
          RimMaterialId(std::move(rimMaterialId)) {}

    // Every level index lies in 0 to kHighestLevelIndex, so a cart can be built.
    bool HasLevelsInRange() const {
        for (int level : {BodyLevel, EngineLevel, TireLevel, AfterBurnerLevel}) {
            if (level < 0 || level > kHighestLevelIndex) return false;
        }
        return true;
    }

    bool operator==(const Configuration&) const = default;
};

using ConfigurationRef = std::shared_ptr<Configuration>;

}  // namespace Controller
