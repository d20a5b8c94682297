// Self-check of the shipped catalogue: what the rest of the game expects of
// the lists, checked on the data as it is compiled into the binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "content/CatalogueData.h"
#include "content/pictures/Pictures.h"
#include "core/Player.h"
#include "planets/Monologue.h"

using Controller::Catalogue;

namespace {

// Loaded once, at the first call, and shared by the tests below. They must leave it unchanged;
// tests that need broken data parse an edited copy of the files.
const Catalogue& Shipped() {
    static const Catalogue catalogue = content::LoadCatalogue();
    return catalogue;
}

// Vehicle power group by the band ends the challenge server uses; 0 above the last.
int PowerGroup(int vehiclePower) {
    // Each end belongs to its own band: 3750 gives group 1, 3751 gives 2, 16000 gives 8 and 16001
    // gives 0. There is no lower limit, so 2799 is group 1 here, while
    // FakeNetworking::GetVehiclePowerGroup puts it in group 0 and 16000 in group 9.
    constexpr int kBandEnds[] = {3750, 4900, 6250, 7800, 9550, 11500, 13650, 16000};
    for (int group = 1; group <= 8; ++group) {
        if (vehiclePower <= kBandEnds[group - 1]) return group;
    }
    return 0;
}

// The power of a cart with all four parts at the same level. The lists are indexed without a
// check, so level must lie from 0 to 8.
int VehiclePower(const Catalogue& c, int level) {
    return c.BodyLevels[level]->ItemPower + c.EngineLevels[level]->ItemPower +
           c.TireLevels[level]->ItemPower + c.AfterBurnerLevels[level]->ItemPower;
}

template <class List>
void ExpectNineLevelsInOrder(const List& levels, const std::string& firstName,
                             const std::string& type) {
    // Stops the helper if the count is wrong, so levels[0] below is never read from an empty list.
    ASSERT_EQ(levels.size(), 9u) << type;
    EXPECT_EQ(levels[0]->Name, firstName);
    EXPECT_EQ(levels[0]->Cost, 0) << "a new profile owns the first level";
    for (size_t i = 0; i < levels.size(); ++i) {
        // LevelInt has to equal the position in the list, because code such as VehiclePower finds
        // a level by its index.
        EXPECT_EQ(levels[i]->LevelInt, static_cast<int>(i)) << levels[i]->Name;
        EXPECT_EQ(levels[i]->Type, type);
        // The first level has none before it to compare with. From the second on, cost and power
        // must both rise strictly, so two equal neighbours fail as well.
        if (i > 0) {
            EXPECT_GT(levels[i]->Cost, levels[i - 1]->Cost) << levels[i]->Name;
            EXPECT_GT(levels[i]->ItemPower, levels[i - 1]->ItemPower) << levels[i]->Name;
        }
    }
}

// The challenger's lists hold their own records with the same values.
template <class List>
void ExpectChallengerTwins(const List& player, const List& challenger) {
    ASSERT_EQ(player.size(), challenger.size());
    for (size_t i = 0; i < player.size(); ++i) {
        // Compares the two handles, not what they hold: the challenger needs a record of its own,
        // since its templates differ from the player's while the values below stay equal.
        EXPECT_NE(player[i], challenger[i]);
        EXPECT_EQ(player[i]->Name, challenger[i]->Name);
        EXPECT_EQ(player[i]->Cost, challenger[i]->Cost);
        EXPECT_EQ(player[i]->ItemPower, challenger[i]->ItemPower);
        EXPECT_EQ(player[i]->LevelInt, challenger[i]->LevelInt);
    }
}

}  // namespace

TEST(ShippedCatalogue, HasNineLevelsOfEachKindStartingWithTheStarterParts) {
    const Catalogue& c = Shipped();
    ExpectNineLevelsInOrder(c.BodyLevels, "B11", "Body");
    ExpectNineLevelsInOrder(c.EngineLevels, "E11", "Engine");
    ExpectNineLevelsInOrder(c.TireLevels, "T11", "Tire");
    ExpectNineLevelsInOrder(c.AfterBurnerLevels, "AB11", "AfterBurner");
}

TEST(ShippedCatalogue, ChallengerLevelsMirrorThePlayersWithTheirOwnLook) {
    const Catalogue& c = Shipped();
    ExpectChallengerTwins(c.BodyLevels, c.ChallengerBodyLevels);
    ExpectChallengerTwins(c.EngineLevels, c.ChallengerEngineLevels);
    ExpectChallengerTwins(c.TireLevels, c.ChallengerTireLevels);
    ExpectChallengerTwins(c.AfterBurnerLevels, c.ChallengerAfterBurnerLevels);
    // Only the look may differ. Templates must be unlike the player's, but durability and top
    // speed must be the same, so a part performs alike on either cart.
    for (size_t i = 0; i < c.BodyLevels.size(); ++i) {
        EXPECT_NE(c.BodyLevels[i]->Template, c.ChallengerBodyLevels[i]->Template);
        EXPECT_EQ(c.BodyLevels[i]->Durability, c.ChallengerBodyLevels[i]->Durability);
        EXPECT_EQ(c.EngineLevels[i]->MaxSpeed, c.ChallengerEngineLevels[i]->MaxSpeed);
        EXPECT_NE(c.TireLevels[i]->LeftTemplate, c.ChallengerTireLevels[i]->LeftTemplate);
    }
}

TEST(ShippedCatalogue, LevelValuesGrowWithTheLevel) {
    const Catalogue& c = Shipped();
    // Starts at 1 because each level is compared with the one before it. The bound 9 relies on the
    // list length that the first test checks.
    for (size_t i = 1; i < 9; ++i) {
        EXPECT_GT(c.BodyLevels[i]->Durability, c.BodyLevels[i - 1]->Durability);
        EXPECT_GT(c.EngineLevels[i]->MaxSpeed, c.EngineLevels[i - 1]->MaxSpeed);
        EXPECT_GT(c.EngineLevels[i]->MaxTorque, c.EngineLevels[i - 1]->MaxTorque);
        EXPECT_GT(c.TireLevels[i]->JumpForce, c.TireLevels[i - 1]->JumpForce);
        EXPECT_GT(c.AfterBurnerLevels[i]->MaxSpeedIncrease,
                  c.AfterBurnerLevels[i - 1]->MaxSpeedIncrease);
        EXPECT_GT(c.AfterBurnerLevels[i]->StartingFuel, c.AfterBurnerLevels[i - 1]->StartingFuel);
    }
    // The tank holds 1000; no level may start a race above it.
    EXPECT_LE(c.AfterBurnerLevels.back()->StartingFuel, 1000);
}

TEST(ShippedCatalogue, TheCheapestCartIsInGroupOneAndTheDearestInGroupEight) {
    const Catalogue& c = Shipped();
    EXPECT_EQ(PowerGroup(VehiclePower(c, 0)), 1);
    EXPECT_EQ(PowerGroup(VehiclePower(c, 8)), 8);
    // A cart upgraded evenly climbs through every group on the way.
    std::set<int> groups;
    // Nine levels have to reach all eight groups, so exactly one group is hit twice. A cart above
    // 16000 would add a 0 to the set and fail the comparison too.
    for (int level = 0; level < 9; ++level) groups.insert(PowerGroup(VehiclePower(c, level)));
    EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ShippedCatalogue, EveryItemIdIsUniqueOverLevelsAndMaterials) {
    const Catalogue& c = Shipped();
    // Levels and materials go into one list because an id must be unique across both kinds, not
    // just inside its own list. The challenger levels are left out, as they repeat the player's
    // names on purpose.
    std::vector<std::string> ids;
    auto addLevels = [&](const auto& list) {
        for (const auto& level : list) ids.push_back(level->Name);
    };
    auto addMaterials = [&](const auto& list) {
        for (const auto& material : list) ids.push_back(material->MaterialId);
    };
    addLevels(c.BodyLevels);
    addLevels(c.EngineLevels);
    addLevels(c.TireLevels);
    addLevels(c.AfterBurnerLevels);
    addMaterials(c.MainBodyMaterials);
    addMaterials(c.SecondaryBodyMaterials);
    addMaterials(c.RimMaterials);
    // The set drops repeats, so its size falls below the list's as soon as one id occurs twice.
    std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
}

TEST(ShippedCatalogue, EachMaterialListStartsWithItsFreeStandardEntry) {
    const Catalogue& c = Shipped();
    struct Row {
        const Controller::PurchasableMaterialList& list;
        const char* standard;
    };
    for (const Row& row : {Row{c.MainBodyMaterials, "MainBodyStandard"},
                           Row{c.SecondaryBodyMaterials, "SecondaryBodyStandard"},
                           Row{c.RimMaterials, "RimStandard"}}) {
        // One free entry and at least one to buy. It also makes the read of list[0] below valid.
        ASSERT_GE(row.list.size(), 2u) << row.standard;
        EXPECT_EQ(row.list[0]->MaterialId, row.standard);
        EXPECT_EQ(row.list[0]->Cost, 0);
        // Starts after the standard entry: every other material must cost something, so just the
        // first is free.
        for (size_t i = 1; i < row.list.size(); ++i) {
            EXPECT_GT(row.list[i]->Cost, 0) << row.list[i]->MaterialId;
        }
    }
}

TEST(ShippedCatalogue, EveryNamedEngineMaterialHasALook) {
    const Catalogue& c = Shipped();
    // The sky materials and the three paint and rim lists all name their looks in the same table,
    // so the names are gathered first and looked up in one pass.
    std::vector<std::string> names(c.skyboxeMaterials.begin(), c.skyboxeMaterials.end());
    for (const auto* list : {&c.MainBodyMaterials, &c.SecondaryBodyMaterials, &c.RimMaterials}) {
        for (const auto& material : *list) names.push_back(material->Material);
    }
    for (const auto& name : names) EXPECT_TRUE(c.materialLooks.contains(name)) << name;
}

TEST(ShippedCatalogue, HasTheSixPlanetsInSlotOrder) {
    const Catalogue& c = Shipped();
    // The loop below and other tests index the planets by slot, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(c.planets.size(), 6u);
    for (size_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(c.planets[slot]->planetId, Controller::kPlanetIdsBySlot[slot]);
        EXPECT_FALSE(c.planets[slot]->planetName.empty());
        EXPECT_FALSE(c.planets[slot]->planetTerrain.empty());
        EXPECT_FALSE(c.planets[slot]->planetGravity.empty());
    }
    EXPECT_EQ(c.skyboxeMaterials.size(), 6u);
    // One fixed entry, to notice sky materials that are complete but in the wrong order: slot 1
    // must have the sand sky.
    EXPECT_EQ(c.skyboxeMaterials[1], "SkySand");
    EXPECT_EQ(c.planetParticleColors.size(), 6u);
}

TEST(ShippedCatalogue, PlanetGravitiesDifferEvenInTheWholeMetresTheCartUses) {
    std::set<int> wholeGravities;
    for (const auto& planet : Shipped().planets) {
        // The value is in tenths, so anything below 10 would become 0 whole metres in the division
        // below.
        EXPECT_GT(planet->planetGravityTimesTenInt, 9) << planet->planetId;
        // Integer division drops the tenths: 91 and 98 would both become 9, leaving five entries
        // in the set instead of six, although the planets differ on paper.
        wholeGravities.insert(planet->planetGravityTimesTenInt / 10);
    }
    EXPECT_EQ(wholeGravities.size(), 6u);
}

TEST(ShippedCatalogue, StakesAndChallengersGrowPlanetByPlanet) {
    const auto& planets = Shipped().planets;
    for (size_t i = 0; i < planets.size(); ++i) {
        const auto& p = *planets[i];
        EXPECT_GT(p.bossRewardCoins, p.bossWagerAmount) << p.planetId;
        EXPECT_GT(p.bossRewardRibbons, 0) << p.planetId;
        EXPECT_GT(p.bossRewardReputation, 0) << p.planetId;
        // Group 0 means above the last band, so this keeps the average power at 16000 or less.
        EXPECT_NE(PowerGroup(p.avgVehiclePower), 0) << p.planetId;
        // The first planet has no planet before it; the checks above still apply to it.
        if (i == 0) continue;
        const auto& before = *planets[i - 1];
        EXPECT_GT(p.bossWagerAmount, before.bossWagerAmount) << p.planetId;
        EXPECT_GT(p.bossRewardCoins, before.bossRewardCoins) << p.planetId;
        EXPECT_GT(p.avgVehiclePower, before.avgVehiclePower) << p.planetId;
    }
    EXPECT_EQ(PowerGroup(planets.front()->avgVehiclePower), 1);
}

TEST(ShippedCatalogue, EveryBossIsACharacterAndTheGuideIsThere) {
    const Catalogue& c = Shipped();
    std::set<std::string> names;
    for (const auto& character : c.characters) {
        // insert reports false in second when the name is already there, so filling the set also
        // finds two characters with one name.
        EXPECT_TRUE(names.insert(character->CharacterName).second) << character->CharacterName;
    }
    EXPECT_TRUE(names.contains("MIMO"));
    std::set<std::string> bosses;
    for (const auto& planet : c.planets) {
        EXPECT_TRUE(names.contains(planet->bossId)) << planet->bossId;
        EXPECT_TRUE(bosses.insert(planet->bossId).second) << "one boss per planet";
    }
    // The last slot must belong to XILO, who also drives the final series.
    EXPECT_EQ(c.planets.back()->bossId, "XILO");
}

TEST(ShippedCatalogue, EachPlanetHasAtLeastThreeTracksNumberedWithoutGaps) {
    const Catalogue& c = Shipped();
    std::set<std::string> ids;
    for (const auto& track : c.tracks) {
        EXPECT_TRUE(ids.insert(track->TrackID).second) << track->TrackID;
        EXPECT_FALSE(track->Template.empty()) << track->TrackID;
        // Here the planet id must be the start of the track id, which is stricter than the lobby's
        // count below.
        bool onAPlanet = std::any_of(c.planets.begin(), c.planets.end(), [&](const auto& p) {
            return track->TrackID.starts_with(p->planetId);
        });
        EXPECT_TRUE(onAPlanet) << track->TrackID;
    }
    for (const auto& planet : c.planets) {
        // The lobby counts the ids that contain the planet id, then picks a number.
        auto count = std::count_if(c.tracks.begin(), c.tracks.end(), [&](const auto& track) {
            // Finds the planet id anywhere in the track id, as the lobby does, so a track of
            // another planet that merely contains it would raise the count.
            return track->TrackID.find(planet->planetId) != std::string::npos;
        });
        EXPECT_GE(count, 3) << planet->planetId;
        // Numbers run from 1 to the count without a gap. Tracks ICE1, ICE2 and ICE4 would count as
        // 3, and the lobby could then pick ICE3, which does not exist.
        for (int n = 1; n <= count; ++n) {
            EXPECT_TRUE(ids.contains(planet->planetId + std::to_string(n)))
                << planet->planetId << n;
        }
    }
}

TEST(ShippedCatalogue, LoadsTheSameWhateverTheWorkingFolder) {
    auto before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    Catalogue elsewhere = content::LoadCatalogue();
    // Put back before the check, because the working folder belongs to the whole process and later
    // tests would otherwise run in the temporary one.
    std::filesystem::current_path(before);
    EXPECT_EQ(elsewhere.tracks.size(), Shipped().tracks.size());
}

TEST(CatalogueData, AMissingFieldNamesTheFileTheEntryAndTheField) {
    std::vector<content::EmbeddedFile> files = content::EmbeddedCatalogueFiles();
    // The first entry is complete and the second lacks its template, so the error must point to
    // index 1, counted from 0, and not merely to the file.
    const std::string broken =
        R"([{"trackId": "ICE1", "template": "TrackICE1"}, {"trackId": "ICE2"}])";
    for (auto& file : files) {
        if (file.name == "tracks.json") file.text = broken;
    }
    try {
        content::ParseCatalogue(files);
        // Reached only if the broken file was accepted. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "no error";
    } catch (const content::CatalogueError& error) {
        EXPECT_STREQ(error.what(), "tracks.json[1]: missing \"template\"");
    }
}

TEST(CatalogueData, UnreadableJsonAndAMissingFileAreErrors) {
    std::vector<content::EmbeddedFile> files = content::EmbeddedCatalogueFiles();
    // Copied before any edit, so each set has a single fault: this one lacks planets.json, while
    // the original keeps it and gets the cut-off levels.json.
    auto withoutPlanets = files;
    std::erase_if(withoutPlanets, [](const auto& f) { return f.name == "planets.json"; });
    EXPECT_THROW(content::ParseCatalogue(withoutPlanets), content::CatalogueError);
    for (auto& file : files) {
        if (file.name == "levels.json") file.text = R"({"body": [)";
    }
    EXPECT_THROW(content::ParseCatalogue(files), content::CatalogueError);
}

TEST(ShippedCatalogue, EveryPlanetAndBossHasItsStoryAndTheTutorialReachesTheNameChoice) {
    const Catalogue& c = Shipped();
    for (const auto& planet : c.planets) {
        ASSERT_TRUE(planet->IntroductionMonologue) << planet->planetId;
        EXPECT_FALSE(planet->IntroductionMonologue->Messages.empty()) << planet->planetId;
    }
    for (const auto& character : c.characters) {
        const std::string& name = character->CharacterName;
        // MIMO is the guide and not a boss, so only the challenge messages are checked and the
        // parts a boss needs are skipped.
        if (name == "MIMO") {
            // Three messages come before the name choice, the rest after it.
            ASSERT_TRUE(character->ChallengeMessages);
            // More than 3, so at least one message is left to show after the name choice.
            EXPECT_GT(character->ChallengeMessages->Messages.size(), 3u);
            continue;
        }
        for (const auto& part : {character->Introduction, character->ChallengeMessages,
                                 character->ChallengeStart, character->PlayerWin}) {
            ASSERT_TRUE(part) << name;
            for (const auto& message : part->Messages) {
                EXPECT_FALSE(message.MessageBody.empty()) << name;
                // rfind with position 0 can match only at the very start, which makes this a test
                // for the prefix without searching the rest of the text.
                EXPECT_EQ(message.CharacterSprite.rfind("Sprite/Characters/", 0), 0u) << name;
            }
        }
        EXPECT_GE(character->PlayerLossMonologues.size(), 2u) << name;
    }
}

TEST(ShippedCatalogue, TheFinalBossSeriesHasItsIntroductionAndFiveOfEachDialogue) {
    const Controller::FinalBossSeries& series = Shipped().finalBoss;
    ASSERT_TRUE(series.FinalBossIntroductionDialogue);
    EXPECT_FALSE(series.FinalBossIntroductionDialogue->Messages.empty());
    // Each list needs one dialogue per race of the series, so that all of them can be read with
    // the same race number.
    for (const auto* list : {&series.FinalBossDialogues, &series.FinalBossWinDialogues,
                             &series.FinalBossLossDialogues}) {
        ASSERT_EQ(list->size(), 5u);
        for (const auto& monologue : *list) {
            ASSERT_TRUE(monologue);
            EXPECT_FALSE(monologue->Messages.empty());
        }
    }
    EXPECT_EQ(series.FinalBossChallenges.size(), 5u);
}

// Every line of the story shows its speaker's portrait: drawn, not blank
// (mostly covered, with features in a second shade), and no two alike.
TEST(ShippedCatalogue, EverySpeakerOfTheStoryHasAPortraitOfTheirOwn) {
    const Catalogue& c = Shipped();
    // Gathers every monologue of the story first. Some entries may be empty, such as parts the
    // guide does not have, and are passed over when the messages are read.
    std::vector<Controller::MonologueRef> monologues = {c.finalBoss.FinalBossIntroductionDialogue};
    for (const auto& planet : c.planets) monologues.push_back(planet->IntroductionMonologue);
    for (const auto& character : c.characters) {
        for (const auto& part : {character->Introduction, character->ChallengeMessages,
                                 character->ChallengeStart, character->PlayerWin})
            monologues.push_back(part);
        for (const auto& loss : character->PlayerLossMonologues) monologues.push_back(loss);
    }
    for (const auto* list : {&c.finalBoss.FinalBossDialogues, &c.finalBoss.FinalBossWinDialogues,
                             &c.finalBoss.FinalBossLossDialogues})
        monologues.insert(monologues.end(), list->begin(), list->end());
    // One picture per speaker: a later message replaces the name stored by an earlier one, so a
    // speaker with several sprites is judged by the last.
    std::map<std::string, std::string> portraitOf;  // speaker -> picture name
    for (const auto& monologue : monologues) {
        if (!monologue) continue;
        for (const auto& message : monologue->Messages)
            portraitOf[message.CharacterName] = message.CharacterSprite;
    }
    EXPECT_EQ(portraitOf.size(), 7u) << "MIMO, the six bosses";
    std::set<std::vector<uint8_t>> pictures;
    for (const auto& [speaker, name] : portraitOf) {
        // Drawn by name. A name that gives no picture stops the test here, before its pixels are
        // read.
        const std::optional<engine::Picture> picture = content::pictures::DrawPicture(name);
        ASSERT_TRUE(picture) << speaker << ": " << name;
        size_t covered = 0;
        std::set<uint8_t> shades;
        // Four bytes per pixel, with red at i and alpha at i + 3. The condition i + 3 < size keeps
        // the last read inside the data.
        for (size_t i = 0; i + 3 < picture->rgba.size(); i += 4) {
            // Skips pixels that are not nearly opaque, so soft edges count neither as covered area
            // nor as extra shades.
            if (picture->rgba[i + 3] < 250) continue;
            ++covered;
            shades.insert(picture->rgba[i]);
        }
        // Size / 4 is the number of pixels and half of that must be covered: a picture of 64 by 64
        // has 16384 bytes, so 4096 pixels, and needs more than 2048.
        EXPECT_GT(covered, picture->rgba.size() / 4 / 2) << speaker;
        // Shades are told apart by their red value alone, so a face drawn in colours that share
        // one red would count as a single shade.
        EXPECT_GE(shades.size(), 3u) << speaker << ": a face has features";
        pictures.insert(picture->rgba);
    }
    // The set merges pictures with the same bytes, so it is smaller than the map if two speakers
    // look alike.
    EXPECT_EQ(pictures.size(), portraitOf.size());
}

TEST(CatalogueData, AStoryLineBySomeoneUnknownNamesTheMonologueAndTheSpeaker) {
    std::vector<content::EmbeddedFile> files = content::EmbeddedCatalogueFiles();
    std::string edited;
    for (auto& file : files) {
        if (file.name != "story.json") continue;
        edited = file.text;
        // The text has to match story.json exactly, including the line break and the indent. The
        // search finds the first occurrence, which must be the one under planets, as the expected
        // error says.
        const std::string from = R"("ICE": [
      ["MIMO")";
        const size_t at = edited.find(from);
        // If the layout of story.json changes, the test stops here with the cause in view instead
        // of parsing a file that was never edited.
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, from.size(), R"("ICE": [
      ["NOBODY")");
        file.text = edited;
    }
    try {
        content::ParseCatalogue(files);
        FAIL() << "no error";
    } catch (const content::CatalogueError& error) {
        // The message gives the path to the monologue, the line counted from 0, and the name that
        // was not found, enough to locate the entry in the file.
        EXPECT_STREQ(error.what(), "story.json planets.ICE[0]: unknown speaker \"NOBODY\"");
    }
}
