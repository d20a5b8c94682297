/*
 * Builds the game's catalogue from embedded JSON files. Each file is parsed into a JSON document,
 * and a reader for that file copies its values into records held by the catalogue. Small helpers
 * check presence and type and throw CatalogueError with the place in the data, so the load stops
 * at the first fault they find. The story is read after planets and characters because it fills
 * records they created, and the boss races are attached last, by planet id and boss name.
 */
#include "content/CatalogueData.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "content/BossRaces.h"
#include "planets/Monologue.h"

namespace content {

using Controller::Catalogue;
using nlohmann::json;

namespace {
// A place in the data for error messages: "levels.json body[3]", "tracks.json[4]".
std::string At(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

// Reads one required value, telling a missing key from a wrong type in the message. The library's
// own exception is replaced so that the message names the entry. A fraction read as int is cut
// rather than refused: 2.7 gives 2.
template <class T>
T Field(const json& entry, const char* key, const std::string& where) {
    if (!entry.is_object() || !entry.contains(key)) {
        throw CatalogueError(where + ": missing \"" + key + "\"");
    }
    try {
        return entry.at(key).get<T>();
    } catch (const json::exception&) {
        throw CatalogueError(where + ": \"" + key + "\" has the wrong type");
    }
}

// Returns a reference into `document`, not a copy, so the document must outlive its use. The tests
// run from left to right, and `at` is reached only once the key is known to exist.
const json& List(const json& document, const char* key, const char* file) {
    if (!document.is_object() || !document.contains(key) || !document.at(key).is_array()) {
        throw CatalogueError(std::string(file) + ": missing list \"" + key + "\"");
    }
    return document.at(key);
}

// The counterpart of List for files whose root is the list itself; the returned reference has the
// same lifetime rule.
const json& TopList(const json& document, const char* file) {
    if (!document.is_array()) throw CatalogueError(std::string(file) + ": not a list");
    return document;
}

json Parse(const std::vector<EmbeddedFile>& files, std::string_view name) {
    for (const auto& file : files) {
        if (file.name != name) continue;
        try {
            return json::parse(file.text);
        } catch (const json::parse_error& error) {
            throw CatalogueError(std::string(name) + ": " + error.what());
        }
    }
    throw CatalogueError("missing catalogue file " + std::string(name));
}

// Reads one kind's list into the player's records and the challenger's
// copies; `dress` sets the kind's own values and, for the second call, the
// challenger's templates.
template <class LevelKind, class Dress>
void ReadLevels(const json& document, const char* key,
                std::vector<std::shared_ptr<LevelKind>>& player,
                std::vector<std::shared_ptr<LevelKind>>& challenger, Dress dress) {
    const json& list = List(document, key, "levels.json");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = At(std::string("levels.json ") + key, i);
        auto level = std::make_shared<LevelKind>();
        // The level number is the position in the list, so reordering levels.json renumbers the
        // levels; the first entry is level 0.
        level->LevelInt = static_cast<int>(i);
        level->Name = Field<std::string>(list[i], "name", where);
        level->Cost = Field<int>(list[i], "cost", where);
        level->ItemPower = Field<int>(list[i], "itemPower", where);
        dress(*level, list[i], where, false);
        // The copy is made after the first dress call, so it already holds name, cost, power and
        // the kind's values; the second call then overwrites the template. The two records are
        // separate objects, so a later change to one leaves the other alone.
        auto challengerLevel = std::make_shared<LevelKind>(*level);
        dress(*challengerLevel, list[i], where, true);
        player.push_back(level);
        challenger.push_back(challengerLevel);
    }
}

void ReadLevelLists(const json& levels, Catalogue& catalogue) {
    // Each lambda runs twice per entry. For body[0] the first call reads "template" into the
    // player's record and the second reads "challengerTemplate" into the copy, while durability is
    // read again with the same result. Both template keys are therefore required in each entry.
    ReadLevels(levels, "body", catalogue.BodyLevels, catalogue.ChallengerBodyLevels,
               [](Controller::BodyLevel& level, const json& entry, const std::string& where,
                  bool challenger) {
                   level.Durability = Field<int>(entry, "durability", where);
                   level.Template = Field<std::string>(
                       entry, challenger ? "challengerTemplate" : "template", where);
               });
    ReadLevels(levels, "engine", catalogue.EngineLevels, catalogue.ChallengerEngineLevels,
               [](Controller::EngineLevel& level, const json& entry, const std::string& where,
                  bool challenger) {
                   level.MaxSpeed = Field<float>(entry, "maxSpeed", where);
                   level.MaxTorque = Field<float>(entry, "maxTorque", where);
                   level.Template = Field<std::string>(
                       entry, challenger ? "challengerTemplate" : "template", where);
               });
    ReadLevels(levels, "tire", catalogue.TireLevels, catalogue.ChallengerTireLevels,
               [](Controller::TireLevel& level, const json& entry, const std::string& where,
                  bool challenger) {
                   level.JumpForce = Field<float>(entry, "jumpForce", where);
                   // Tires differ from the other kinds in having a template for each side, so the
                   // flag picks between two pairs of keys.
                   level.RightTemplate = Field<std::string>(
                       entry, challenger ? "challengerRightTemplate" : "rightTemplate", where);
                   level.LeftTemplate = Field<std::string>(
                       entry, challenger ? "challengerLeftTemplate" : "leftTemplate", where);
               });
    ReadLevels(
        levels, "afterBurner", catalogue.AfterBurnerLevels, catalogue.ChallengerAfterBurnerLevels,
        [](Controller::AfterBurnerLevel& level, const json& entry, const std::string& where,
           bool challenger) {
            level.MaxSpeedIncrease = Field<float>(entry, "maxSpeedIncrease", where);
            level.StartingFuel = Field<int>(entry, "startingFuel", where);
            level.Template =
                Field<std::string>(entry, challenger ? "challengerTemplate" : "template", where);
        });
}

// Shared by the three material lists; the key goes into both the lookup and the error place, as in
// "materials.json rim[2]".
Controller::PurchasableMaterialList ReadMaterials(const json& document, const char* key) {
    Controller::PurchasableMaterialList materials;
    const json& list = List(document, key, "materials.json");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = At(std::string("materials.json ") + key, i);
        auto material = std::make_shared<Controller::PurchasableMaterial>();
        material->MaterialId = Field<std::string>(list[i], "materialId", where);
        material->Material = Field<std::string>(list[i], "material", where);
        material->Sprite = Field<std::string>(list[i], "sprite", where);
        material->Cost = Field<int>(list[i], "cost", where);
        materials.push_back(material);
    }
    return materials;
}

void ReadMaterialLists(const json& materials, Catalogue& catalogue) {
    catalogue.MainBodyMaterials = ReadMaterials(materials, "mainBody");
    catalogue.SecondaryBodyMaterials = ReadMaterials(materials, "secondaryBody");
    catalogue.RimMaterials = ReadMaterials(materials, "rim");
    if (!materials.contains("looks") || !materials.at("looks").is_object()) {
        throw CatalogueError("materials.json: missing object \"looks\"");
    }
    for (const auto& [name, entry] : materials.at("looks").items()) {
        std::string where = "materials.json looks." + name;
        catalogue.materialLooks[name] = {
            .color = Field<Controller::CatalogueColor>(entry, "color", where),
            .metallic = Field<float>(entry, "metallic", where),
            .smoothness = Field<float>(entry, "smoothness", where),
        };
    }
}

void ReadPlanets(const json& document, Catalogue& catalogue) {
    const json& planets = TopList(document, "planets.json");
    // The order of planets.json becomes the planet slot. AttachBossRaces gives the final series'
    // races to the first slots, so moving a planet also moves its place in that series.
    for (size_t i = 0; i < planets.size(); ++i) {
        const json& entry = planets[i];
        std::string where = At("planets.json", i);
        auto planet = std::make_shared<Controller::Planet>();
        // The id is also a key: the introduction in story.json and the boss race files are looked
        // up by it, so a change here must be made there too.
        planet->planetId = Field<std::string>(entry, "planetId", where);
        // AttachBossRaces compares this with the character names; without an equal name the race
        // goes to the planet alone.
        planet->bossId = Field<std::string>(entry, "bossId", where);
        planet->planetName = Field<std::string>(entry, "planetName", where);
        planet->planetTerrain = Field<std::string>(entry, "planetTerrain", where);
        planet->planetGravity = Field<std::string>(entry, "planetGravity", where);
        planet->planetGravityTimesTenInt = Field<int>(entry, "planetGravityTimesTenInt", where);
        planet->bossWagerAmount = Field<double>(entry, "bossWagerAmount", where);
        planet->bossRewardCoins = Field<double>(entry, "bossRewardCoins", where);
        planet->bossRewardRibbons = Field<int>(entry, "bossRewardRibbons", where);
        planet->bossRewardReputation = Field<int>(entry, "bossRewardReputation", where);
        planet->avgVehiclePower = Field<int>(entry, "avgVehiclePower", where);
        catalogue.planets.push_back(planet);
        // Skies and dust colours are indexed by planet slot, so they live with the planet.
        catalogue.skyboxeMaterials.push_back(Field<std::string>(entry, "skyboxMaterial", where));
        catalogue.planetParticleColors.push_back(
            Field<Controller::CatalogueColor>(entry, "particleColor", where));
    }
}

void ReadTracks(const json& document, Catalogue& catalogue) {
    const json& tracks = TopList(document, "tracks.json");
    for (size_t i = 0; i < tracks.size(); ++i) {
        std::string where = At("tracks.json", i);
        catalogue.tracks.push_back(std::make_shared<Controller::Track>(Controller::Track{
            .TrackID = Field<std::string>(tracks[i], "trackId", where),
            .Template = Field<std::string>(tracks[i], "template", where),
        }));
    }
}

void ReadCharacters(const json& document, Catalogue& catalogue) {
    const json& characters = TopList(document, "characters.json");
    for (size_t i = 0; i < characters.size(); ++i) {
        auto character = std::make_shared<Controller::Character>();
        // The name is also the key of the character's parts in story.json, and ReadStory throws
        // when that entry is missing.
        character->CharacterName =
            Field<std::string>(characters[i], "characterName", At("characters.json", i));
        catalogue.characters.push_back(character);
    }
}
// The story's speakers: the picture and its colour that each one's messages show.
struct Speaker {
    std::string picture;
    engine::Color color;
};
using Speakers = std::map<std::string, Speaker, std::less<>>;

Speakers ReadSpeakers(const json& story) {
    if (!story.is_object() || !story.contains("speakers") || !story.at("speakers").is_object())
        throw CatalogueError("story.json: missing \"speakers\"");
    Speakers speakers;
    for (const auto& [name, entry] : story.at("speakers").items()) {
        const std::string where = "story.json speakers." + name;
        const auto color = Field<Controller::CatalogueColor>(entry, "color", where);
        speakers[name] = {Field<std::string>(entry, "picture", where),
                          {color[0], color[1], color[2], color[3]}};
    }
    return speakers;
}

// A monologue is a list of [speaker, words]; every speaker must be known.
Controller::MonologueRef ReadMonologue(const json& entry, const Speakers& speakers,
                                       const std::string& where) {
    // An empty list is refused, so a monologue returned from here has at least one message.
    if (!entry.is_array() || entry.empty())
        throw CatalogueError(where + ": a monologue is a list of [speaker, words]");
    auto monologue = std::make_shared<Controller::Monologue>();
    for (size_t i = 0; i < entry.size(); ++i) {
        const json& line = entry[i];
        // The size is tested before line[0] and line[1] because indexing a const JSON array past
        // its end is undefined behaviour.
        if (!line.is_array() || line.size() != 2 || !line[0].is_string() || !line[1].is_string())
            throw CatalogueError(At(where, i) + ": not [speaker, words]");
        const std::string name = line[0].get<std::string>();
        // The name must match a speaker exactly. An unknown one in the second line of the third
        // race is reported at "story.json finalBoss.races[2][1]".
        auto speaker = speakers.find(name);
        if (speaker == speakers.end())
            throw CatalogueError(At(where, i) + ": unknown speaker \"" + name + "\"");
        Controller::Message message(speaker->second.picture, name, line[1].get<std::string>());
        message.CharacterColor = speaker->second.color;
        monologue->Messages.push_back(std::move(message));
    }
    return monologue;
}

// XILO's series: the introduction, and five monologues each before, after a
// won and after a lost race. Its races come with the boss races.
void ReadFinalBossStory(const json& story, const Speakers& speakers,
                        Controller::FinalBossSeries& series) {
    const std::string where = "story.json finalBoss";
    // Presence is tested before each [] because reading an absent key from a const JSON object is
    // undefined behaviour. That the story is an object was already checked by ReadSpeakers.
    if (!story.contains("finalBoss")) throw CatalogueError(where + ": missing");
    const json& parts = story["finalBoss"];
    if (!parts.contains("introduction")) throw CatalogueError(where + ".introduction: missing");
    series.FinalBossIntroductionDialogue =
        ReadMonologue(parts["introduction"], speakers, where + ".introduction");
    auto readFive = [&](const char* key, std::vector<Controller::MonologueRef>& into) {
        const std::string at = where + "." + key;
        // The three tests depend on their order: the size is compared only for a value known to be
        // an array. Both fewer and more than kRaces monologues are refused, so index i means the
        // same race in all three lists.
        if (!parts.contains(key) || !parts[key].is_array() ||
            parts[key].size() != Controller::FinalBossSeries::kRaces)
            throw CatalogueError(at + ": needs one monologue for each of the five races");
        into.clear();
        for (size_t i = 0; i < parts[key].size(); ++i)
            into.push_back(ReadMonologue(parts[key][i], speakers, At(at, i)));
    };
    readFive("races", series.FinalBossDialogues);
    readFive("wins", series.FinalBossWinDialogues);
    readFive("losses", series.FinalBossLossDialogues);
    // Leaves an empty slot for each race, so the list has its full length even when only
    // ParseCatalogue is run; AttachBossRaces fills the slots later.
    series.FinalBossChallenges.resize(Controller::FinalBossSeries::kRaces);
}

// Every planet's introduction and every character's parts, by name.
void ReadStory(const json& story, Catalogue& catalogue) {
    const Speakers speakers = ReadSpeakers(story);
    // Walks the planets already in the catalogue, not the entries of the story: each planet must
    // have an introduction, while story entries for unknown planets are ignored.
    for (auto& planet : catalogue.planets) {
        const std::string where = "story.json planets." + planet->planetId;
        if (!story.contains("planets") || !story["planets"].contains(planet->planetId))
            throw CatalogueError(where + ": missing");
        planet->IntroductionMonologue =
            ReadMonologue(story["planets"][planet->planetId], speakers, where);
    }
    for (auto& character : catalogue.characters) {
        const std::string where = "story.json characters." + character->CharacterName;
        if (!story.contains("characters") ||
            !story["characters"].contains(character->CharacterName))
            throw CatalogueError(where + ": missing");
        const json& parts = story["characters"][character->CharacterName];
        auto part = [&](const char* key) -> Controller::MonologueRef {
            // A part may be absent and is then null, so users of the record must allow for that; a
            // part that is present must be a valid monologue.
            if (!parts.contains(key)) return nullptr;
            return ReadMonologue(parts[key], speakers, where + "." + key);
        };
        character->Introduction = part("introduction");
        character->ChallengeMessages = part("challengeMessages");
        character->ChallengeStart = part("challengeStart");
        character->PlayerWin = part("playerWin");
        // Losses are a list of monologues, kept in file order; without the key nothing is added to
        // the character's list.
        if (parts.contains("playerLoss")) {
            for (size_t i = 0; i < parts["playerLoss"].size(); ++i)
                character->PlayerLossMonologues.push_back(
                    ReadMonologue(parts["playerLoss"][i], speakers, At(where + ".playerLoss", i)));
        }
    }
    ReadFinalBossStory(story, speakers, catalogue.finalBoss);
}
}  // namespace

// A CatalogueError from any reader passes through to the caller and the half-filled local is
// dropped. The returned catalogue does not hold the boss races yet.
Catalogue ParseCatalogue(const std::vector<EmbeddedFile>& files) {
    Catalogue catalogue;
    // The temporary document lives until the call ends, which is enough because the readers copy
    // values out of it.
    ReadLevelLists(Parse(files, "levels.json"), catalogue);
    ReadMaterialLists(Parse(files, "materials.json"), catalogue);
    ReadPlanets(Parse(files, "planets.json"), catalogue);
    ReadTracks(Parse(files, "tracks.json"), catalogue);
    ReadCharacters(Parse(files, "characters.json"), catalogue);
    // Must follow the planets and characters: ReadStory loops over them, and with empty lists it
    // would skip their monologues without an error.
    ReadStory(Parse(files, "story.json"), catalogue);
    return catalogue;
}

Catalogue LoadCatalogue() {
    Catalogue catalogue = ParseCatalogue(EmbeddedCatalogueFiles());
    // Needs the finished planets and characters. Unlike the JSON above, a race file that cannot be
    // read does not throw but leaves its race null.
    AttachBossRaces(catalogue, EmbeddedBossRaceFiles());
    return catalogue;
}

}  // namespace content
