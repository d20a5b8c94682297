/*
 * Adds the "profile" command, which answers with the player's whole saved state as JSON. It also
 * defines two helpers that other command groups use: RequireGameManager, the common way to reach
 * the running game, and ConfigurationJson, which the garage uses for its carts. Optional values
 * become null throughout, so a script can tell an absent value from an empty one.
 */
#include "app/driver/Driver.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"

namespace app {

namespace {
// Keeps a list that was never set apart from an empty one: the first gives null, the second [].
nlohmann::json OptionalList(const std::optional<std::vector<std::string>>& list) {
    return list ? nlohmann::json(*list) : nlohmann::json(nullptr);
}

nlohmann::json OptionalText(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// The keys match the field names of Player, and scripts read them by name, so renaming one here
// breaks those scripts. A player without a configuration gets null instead of an object with
// default levels.
nlohmann::json ToJson(const Controller::Player& p) {
    return {{"username", p.username},
            {"coins", p.coins},
            {"ribbons", p.ribbons},
            {"unlockedItems", p.unlockedItems},
            {"introducedBosses", OptionalList(p.introducedBosses)},
            {"unlockedBosses", OptionalList(p.unlockedBosses)},
            {"defeatedBosses", OptionalList(p.defeatedBosses)},
            {"bossAttemptCounts", p.bossAttemptCounts},
            {"unlockedPlanets", p.unlockedPlanets},
            {"visitedPlanets", p.visitedPlanets},
            {"planetReputations", p.planetReputations},
            {"currentPlanetId", OptionalText(p.currentPlanetId)},
            {"configuration",
             p.configuration ? ConfigurationJson(*p.configuration) : nlohmann::json(nullptr)},
            {"hasCompletedTutorial", p.hasCompletedTutorial},
            {"isMusicMuted", p.isMusicMuted},
            {"isChallengingFinalBoss", p.isChallengingFinalBoss},
            {"finalBossRacesCompleted", p.finalBossRacesCompleted},
            {"finalBossWins", p.finalBossWins},
            {"hasDefeatedFinalBoss", p.hasDefeatedFinalBoss},
            {"hasCompletedFinalBossIntroduction", p.hasCompletedFinalBossIntroduction}};
}
}  // namespace

// The levels are always present, while a material id that isn't set gives null, so the set of keys
// is the same for each configuration.
nlohmann::json ConfigurationJson(const Controller::Configuration& c) {
    return {{"BodyLevel", c.BodyLevel},
            {"EngineLevel", c.EngineLevel},
            {"TireLevel", c.TireLevel},
            {"AfterBurnerLevel", c.AfterBurnerLevel},
            {"MainBodyMaterialId", OptionalText(c.MainBodyMaterialId)},
            {"SecondaryBodyMaterialId", OptionalText(c.SecondaryBodyMaterialId)},
            {"RimMaterialId", OptionalText(c.RimMaterialId)}};
}

// Requires the player as well as the manager, so callers can use gm.player without a check of
// their own, as "boss-race" and "save-replay" do. It throws until both exist.
Controller::GameManager& RequireGameManager(Driver& d) {
    engine::GameObject* object = d.engine().Find(Controller::SceneObjects::kGameManager);
    auto* gm = object ? object->GetComponent<Controller::GameManager>() : nullptr;
    if (!gm || !gm->player) throw CommandError("the game manager has not started");
    return *gm;
}

void AddProfileCommands(Driver& d) {
    d.Add("profile", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "profile");
        // The player is read afresh for each call, so the answer follows changes made since the
        // last one.
        return nlohmann::json{{"profile", ToJson(*RequireGameManager(d).player)}};
    });
}

}  // namespace app
