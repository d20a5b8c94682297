/*
 * Links recorded races to a catalogue whose planets and characters are already read. File names
 * are built from planet ids, each found file is parsed, and a missing or damaged one becomes a
 * logged null, so the remaining races still attach.
 */
#include "content/BossRaces.h"

#include <exception>
#include <memory>
#include <string>

#include "core/StorageXml.h"
#include "engine/Log.h"

namespace content {

namespace {
const EmbeddedFile* FindFile(const std::vector<EmbeddedFile>& files, const std::string& name) {
    // The result points into `files`, so it is valid only while that vector is unchanged.
    for (const EmbeddedFile& file : files)
        if (file.name == name) return &file;
    return nullptr;
}

// The race of that file, or nullptr (logged) when it is missing or damaged.
Controller::PlayerChallengeRef ReadRace(const std::vector<EmbeddedFile>& files,
                                        const std::string& name) {
    const EmbeddedFile* file = FindFile(files, name);
    if (!file) {
        engine::Log::Error("No boss race " + name);
        return nullptr;
    }
    try {
        return std::make_shared<Controller::PlayerChallenge>(
            Controller::Xml::ReadPlayerChallenge(file->text));
    } catch (const std::exception& error) {
        engine::Log::Error("The boss race " + name + " is damaged: " + error.what());
        return nullptr;
    }
}
}  // namespace

void AttachBossRaces(Controller::Catalogue& catalogue, const std::vector<EmbeddedFile>& files) {
    auto& series = catalogue.finalBoss.FinalBossChallenges;
    series.resize(Controller::FinalBossSeries::kRaces);
    for (size_t slot = 0; slot < catalogue.planets.size(); ++slot) {
        Controller::Planet& planet = *catalogue.planets[slot];
        Controller::PlayerChallengeRef race =
            ReadRace(files, planet.planetId + "BossChallengeData.xml");
        planet.AddBossChallenge(race);
        // A character whose name equals bossId gets the race, null included; the loop does not
        // stop at the first match.
        for (const auto& character : catalogue.characters)
            if (character->CharacterName == planet.bossId) character->Challenge = race;
        // Slots beyond the series length have no final race: with five races, a planet in slot 5
        // gets none.
        if (slot < series.size())
            series[slot] = ReadRace(files, planet.planetId + "FinalBossChallengeData.xml");
    }
}

}  // namespace content
