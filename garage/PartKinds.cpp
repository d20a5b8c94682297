/*
 * Ties a PartKind and a level index to what the garage needs to show that part. The facts about
 * each kind sit in one constant table, which InfoOf indexes by enum value. The levels live in four
 * GameManager lists, so LevelOf and TemplatesOf switch on the kind to pick one and share a
 * bounds-checked lookup. An index outside the list gives nullptr or an empty vector, so a result
 * must be checked before use.
 */
#include "garage/PartKinds.h"

#include "audio/SFXController.h"
#include "core/GameManager.h"

namespace Controller {

namespace {
// These equal the scales the lobby sets on its own parts, so changing one pair alone leaves the
// two sets different.
constexpr engine::Vector3 kPartScale{1.15f, 1.15f, 1.4f};
constexpr engine::Vector3 kTireScale{1.5f, 1.25f, 1.25f};

// The miss value is a typed null because the return type is deduced as a pointer, which a bare
// nullptr would not allow.
template <class List>
const auto* At(const List& levels, int index) {
    if (index < 0 || static_cast<size_t>(index) >= levels.size())
        return decltype(levels[0].get()){};
    return levels[static_cast<size_t>(index)].get();
}
}  // namespace

const std::array<PartKindInfo, 4>& PartKinds() {
    // Rows must keep the enumerator order: PartKind::Tire is 2 and so reads the third row.
    static const std::array<PartKindInfo, 4> kinds{{
        {PartKind::Body, "Body", "BodyLeveler", "Body", kPartScale,
         &SFXController::PlayUpgradeBodyEffect, &Configuration::BodyLevel},
        {PartKind::Engine, "Engine", "EngineLeveler", "Engine", kPartScale,
         &SFXController::PlayUpgradeEngineEffect, &Configuration::EngineLevel},
        {PartKind::Tire, "Tire", "TireLeveler", "Tire", kTireScale,
         &SFXController::PlayUpgradeTiresEffect, &Configuration::TireLevel},
        {PartKind::AfterBurner, "AfterBurner", "AfterBurnerLeveler", "AfterBurner", kPartScale,
         &SFXController::PlayUpgradeAfterburnerEffect, &Configuration::AfterBurnerLevel},
    }};
    return kinds;
}

const PartKindInfo& InfoOf(PartKind kind) { return PartKinds()[static_cast<size_t>(kind)]; }

const Level* LevelOf(const GameManager& gm, PartKind kind, int index) {
    switch (kind) {
        case PartKind::Body:
            return At(gm.BodyLevels, index);
        case PartKind::Engine:
            return At(gm.EngineLevels, index);
        case PartKind::Tire:
            return At(gm.TireLevels, index);
        case PartKind::AfterBurner:
            return At(gm.AfterBurnerLevels, index);
    }
    return nullptr;
}

std::vector<std::string> TemplatesOf(const GameManager& gm, PartKind kind, int index) {
    switch (kind) {
        case PartKind::Body:
            if (auto* level = At(gm.BodyLevels, index)) return {level->Template};
            break;
        case PartKind::Engine:
            if (auto* level = At(gm.EngineLevels, index)) return {level->Template};
            break;
        case PartKind::Tire:
            if (auto* level = At(gm.TireLevels, index))
                return {level->RightTemplate, level->LeftTemplate};
            break;
        case PartKind::AfterBurner:
            if (auto* level = At(gm.AfterBurnerLevels, index)) return {level->Template};
            break;
    }
    return {};
}

}  // namespace Controller
