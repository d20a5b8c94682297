/*
 * Turns a profile into XML text and back. Writing appends the elements in a fixed order, while
 * reading walks whatever elements are there and picks the field by name, so order does not matter
 * and an absent element leaves the default. Optional values are written only when they exist,
 * which lets "none" survive a save and a load. Each element name stands in both the writer and the
 * reader, and the two must agree: a mismatch raises no error, the field just loads as its default.
 */
#include "core/PlayerXml.h"

namespace Controller::Xml {

namespace {
// An empty list still gets its own element, without children. The reader needs it: if
// "unlocked_items" were left out, a player who owns nothing would load with the starting items.
void AppendTextList(pugi::xml_node parent, const char* elementName,
                    const std::vector<std::string>& items) {
    pugi::xml_node list = parent.append_child(elementName);
    for (const auto& item : items) AppendText(list, "string", item);
}

// None writes no element and is read back as none; a list that exists but is empty writes an empty
// element and is read back as empty.
void AppendTextList(pugi::xml_node parent, const char* elementName,
                    const std::optional<std::vector<std::string>>& items) {
    if (items) AppendTextList(parent, elementName, *items);
}

// Writes every slot, zeros included, because an item's position is all that tells its planet: 0,
// 2, 0, 0, 0, 0 means 2 for "SAND".
void AppendIntList(pugi::xml_node parent, const char* elementName, const PlanetSlotValues& items) {
    pugi::xml_node list = parent.append_child(elementName);
    for (int item : items) AppendText(list, "int", FormatInt(item));
}

// Children with other names are skipped. An item without text becomes an empty string, and
// duplicates are kept as they stand.
std::vector<std::string> ReadTextList(pugi::xml_node list) {
    std::vector<std::string> items;
    for (pugi::xml_node item : list.children("string")) items.emplace_back(item.text().get());
    return items;
}

// The arrays are six slots by definition: an edited file with fewer leaves
// the rest at 0 and extra items are dropped, so no slot lookup can overrun.
PlanetSlotValues ReadIntList(pugi::xml_node list) {
    PlanetSlotValues items{};
    size_t slot = 0;
    for (pugi::xml_node item : list.children("int")) {
        if (slot == items.size()) break;
        // The list's name is passed, as every item is called just "int" and would not tell the two
        // arrays apart.
        items[slot++] = ParseInt(item.text().get(), list.name());
    }
    return items;
}

}  // namespace

void WriteConfiguration(pugi::xml_node parent, const char* elementName,
                        const Configuration& configuration) {
    pugi::xml_node record = parent.append_child(elementName);
    AppendText(record, "body_level", FormatInt(configuration.BodyLevel));
    AppendText(record, "engine_level", FormatInt(configuration.EngineLevel));
    AppendText(record, "tire_level", FormatInt(configuration.TireLevel));
    AppendText(record, "afterburner_level", FormatInt(configuration.AfterBurnerLevel));
    if (configuration.MainBodyMaterialId) {
        AppendText(record, "main_texture", *configuration.MainBodyMaterialId);
    }
    if (configuration.SecondaryBodyMaterialId) {
        AppendText(record, "secondary_texture", *configuration.SecondaryBodyMaterialId);
    }
    if (configuration.RimMaterialId)
        AppendText(record, "rim_texture", *configuration.RimMaterialId);
}

// Levels are taken as they come, without a range check; for the profile, RepairProfileValues
// clamps them after loading.
ConfigurationRef ReadConfiguration(pugi::xml_node element) {
    auto configuration = std::make_shared<Configuration>();
    for (pugi::xml_node field : element.children()) {
        // pugixml gives an empty string, not null, for an element without text, so the ids below
        // can be assigned from it directly. Such an element sets an id that is empty rather than
        // none.
        const char* text = field.text().get();
        if (IsNamed(field, "body_level")) {
            configuration->BodyLevel = ParseInt(text, field.name());
        } else if (IsNamed(field, "engine_level")) {
            configuration->EngineLevel = ParseInt(text, field.name());
        } else if (IsNamed(field, "tire_level")) {
            configuration->TireLevel = ParseInt(text, field.name());
        } else if (IsNamed(field, "afterburner_level")) {
            configuration->AfterBurnerLevel = ParseInt(text, field.name());
        } else if (IsNamed(field, "main_texture")) {
            configuration->MainBodyMaterialId = text;
        } else if (IsNamed(field, "secondary_texture")) {
            configuration->SecondaryBodyMaterialId = text;
        } else if (IsNamed(field, "rim_texture")) {
            configuration->RimMaterialId = text;
        }
    }
    return configuration;
}

// The nodes are only handles into the document, so it has to live until the text has been made.
std::string WritePlayer(const Player& player) {
    pugi::xml_document document;
    pugi::xml_node root = AppendRecordRoot(document, "Player");
    AppendText(root, "user_name", player.username);
    AppendText(root, "coins", FormatDouble(player.coins));
    AppendText(root, "ribbons", FormatInt(player.ribbons));
    AppendTextList(root, "unlocked_items", player.unlockedItems);
    AppendTextList(root, "introduced_bosses", player.introducedBosses);
    AppendTextList(root, "unlocked_bosses", player.unlockedBosses);
    AppendTextList(root, "defeated_bosses", player.defeatedBosses);
    AppendIntList(root, "boss_attempt_counts", player.bossAttemptCounts);
    AppendTextList(root, "unlocked_planets", player.unlockedPlanets);
    AppendTextList(root, "visited_planets", player.visitedPlanets);
    AppendIntList(root, "planet_reputations", player.planetReputations);
    if (player.currentPlanetId) AppendText(root, "current_planet_id", *player.currentPlanetId);
    // SetConfiguration accepts a null reference. Then no element is written, and the next load
    // gives the standard configuration of a new Player.
    if (player.configuration) WriteConfiguration(root, "configuration", *player.configuration);
    AppendText(root, "has_completed_tutorial", FormatBool(player.hasCompletedTutorial));
    AppendText(root, "is_music_muted", FormatBool(player.isMusicMuted));
    AppendText(root, "is_challenging_final_boss", FormatBool(player.isChallengingFinalBoss));
    // The element says wins, but it has always held the races run.
    AppendText(root, "final_boss_player_wins", FormatInt(player.finalBossRacesCompleted));
    AppendText(root, "final_boss_wins", FormatInt(player.finalBossWins));
    AppendText(root, "has_defeated_final_boss", FormatBool(player.hasDefeatedFinalBoss));
    AppendText(root, "has_completed_final_introduction",
               FormatBool(player.hasCompletedFinalBossIntroduction));
    return ToText(document);
}

// Fills a fresh Player of its own, so an exception halfway leaves the caller without a half-read
// profile.
Player ReadPlayer(std::string_view text) {
    pugi::xml_document document;
    pugi::xml_node root = ParseRecord(document, text, "Player");
    // These defaults stand in for absent elements: a file without "ribbons" loads with 750.
    Player player;
    // When an element occurs twice, the later one wins, for lists as well, since each match
    // assigns the whole field.
    for (pugi::xml_node field : root.children()) {
        const char* name = field.name();
        const char* value = field.text().get();
        if (IsNamed(field, "user_name")) {
            player.username = value;
        } else if (IsNamed(field, "coins")) {
            player.coins = ParseDouble(value, name);
        } else if (IsNamed(field, "ribbons")) {
            player.ribbons = ParseInt(value, name);
        } else if (IsNamed(field, "unlocked_items")) {
            // Replaces the starting items instead of adding to them: a file that lists only "B11"
            // loads with that one item, not with seven.
            player.unlockedItems = ReadTextList(field);
        } else if (IsNamed(field, "introduced_bosses")) {
            player.introducedBosses = ReadTextList(field);
        } else if (IsNamed(field, "unlocked_bosses")) {
            player.unlockedBosses = ReadTextList(field);
        } else if (IsNamed(field, "defeated_bosses")) {
            player.defeatedBosses = ReadTextList(field);
        } else if (IsNamed(field, "boss_attempt_counts")) {
            player.bossAttemptCounts = ReadIntList(field);
        } else if (IsNamed(field, "unlocked_planets")) {
            player.unlockedPlanets = ReadTextList(field);
        } else if (IsNamed(field, "visited_planets")) {
            player.visitedPlanets = ReadTextList(field);
        } else if (IsNamed(field, "planet_reputations")) {
            player.planetReputations = ReadIntList(field);
        } else if (IsNamed(field, "current_planet_id")) {
            player.currentPlanetId = value;
        } else if (IsNamed(field, "configuration")) {
            // The record starts from Configuration(), not from the player's standard one, so a
            // "configuration" element without "rim_texture" leaves the rim id none. Only when the
            // whole element is missing do the standard materials stay.
            player.configuration = ReadConfiguration(field);
        } else if (IsNamed(field, "has_completed_tutorial")) {
            player.hasCompletedTutorial = ParseBool(value, name);
        } else if (IsNamed(field, "is_music_muted")) {
            player.isMusicMuted = ParseBool(value, name);
        } else if (IsNamed(field, "is_challenging_final_boss")) {
            player.isChallengingFinalBoss = ParseBool(value, name);
        } else if (IsNamed(field, "final_boss_player_wins")) {
            // Mirrors WritePlayer: despite its name this element carries the races run, and the
            // wins come from "final_boss_wins".
            player.finalBossRacesCompleted = ParseInt(value, name);
        } else if (IsNamed(field, "final_boss_wins")) {
            player.finalBossWins = ParseInt(value, name);
        } else if (IsNamed(field, "has_defeated_final_boss")) {
            player.hasDefeatedFinalBoss = ParseBool(value, name);
        } else if (IsNamed(field, "has_completed_final_introduction")) {
            player.hasCompletedFinalBossIntroduction = ParseBool(value, name);
        }
    }
    return player;
}

}  // namespace Controller::Xml
