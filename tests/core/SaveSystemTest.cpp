/*
 * Checks how the player's profile travels between memory and PlayerData.xml, in the exact layout a
 * new profile must have. Loading has three outcomes: a sound file is read and left as it is, a
 * file with unusable values is repaired, reported and saved at once, and an unreadable one is kept
 * aside under another name while a new profile takes its place. Two parameterised suites cover the
 * tolerated and the damaged files, each with a table of named cases. The shared fixture gives a
 * folder of its own and a searchable log, and ExpectSamePlayer compares whole profiles.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <regex>

#include "TempDataFolder.h"
#include "core/AtomicFile.h"
#include "core/PlayerXml.h"
#include "core/SaveSystem.h"

using namespace Controller;
using engine::LogLevel;
using Strings = std::vector<std::string>;

namespace {

// The file of a new profile, byte for byte.
constexpr std::string_view kNewProfileFile = R"(<?xml version="1.0" encoding="utf-8"?>
<Player xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <user_name>defaultRacer</user_name>
  <coins>100000</coins>
  <ribbons>750</ribbons>
  <unlocked_items>
    <string>B11</string>
    <string>E11</string>
    <string>T11</string>
    <string>AB11</string>
    <string>MainBodyStandard</string>
    <string>SecondaryBodyStandard</string>
    <string>RimStandard</string>
  </unlocked_items>
  <boss_attempt_counts>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
  </boss_attempt_counts>
  <unlocked_planets>
    <string>ICE</string>
  </unlocked_planets>
  <visited_planets>
    <string>ICE</string>
  </visited_planets>
  <planet_reputations>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
  </planet_reputations>
  <configuration>
    <body_level>0</body_level>
    <engine_level>0</engine_level>
    <tire_level>0</tire_level>
    <afterburner_level>0</afterburner_level>
    <main_texture>MainBodyStandard</main_texture>
    <secondary_texture>SecondaryBodyStandard</secondary_texture>
    <rim_texture>RimStandard</rim_texture>
  </configuration>
  <has_completed_tutorial>false</has_completed_tutorial>
  <is_music_muted>false</is_music_muted>
  <is_challenging_final_boss>false</is_challenging_final_boss>
  <final_boss_player_wins>0</final_boss_player_wins>
  <final_boss_wins>0</final_boss_wins>
  <has_defeated_final_boss>false</has_defeated_final_boss>
  <has_completed_final_introduction>false</has_completed_final_introduction>
</Player>
)";

// A new Player field has to be added here as well, or the round-trip tests will not notice when it
// is lost.
void ExpectSamePlayer(const Player& actual, const Player& expected) {
    EXPECT_EQ(actual.username, expected.username);
    EXPECT_EQ(actual.coins, expected.coins);
    EXPECT_EQ(actual.ribbons, expected.ribbons);
    EXPECT_EQ(actual.unlockedItems, expected.unlockedItems);
    EXPECT_EQ(actual.introducedBosses, expected.introducedBosses);
    EXPECT_EQ(actual.unlockedBosses, expected.unlockedBosses);
    EXPECT_EQ(actual.defeatedBosses, expected.defeatedBosses);
    EXPECT_EQ(actual.bossAttemptCounts, expected.bossAttemptCounts);
    EXPECT_EQ(actual.unlockedPlanets, expected.unlockedPlanets);
    EXPECT_EQ(actual.visitedPlanets, expected.visitedPlanets);
    EXPECT_EQ(actual.planetReputations, expected.planetReputations);
    EXPECT_EQ(actual.currentPlanetId, expected.currentPlanetId);
    // The configuration is a pointer, so it is checked for null first and then compared by value:
    // a loaded profile holds a different object with equal contents.
    ASSERT_NE(actual.configuration, nullptr);
    EXPECT_EQ(*actual.configuration, *expected.configuration);
    EXPECT_EQ(actual.hasCompletedTutorial, expected.hasCompletedTutorial);
    EXPECT_EQ(actual.isMusicMuted, expected.isMusicMuted);
    EXPECT_EQ(actual.isChallengingFinalBoss, expected.isChallengingFinalBoss);
    EXPECT_EQ(actual.finalBossRacesCompleted, expected.finalBossRacesCompleted);
    EXPECT_EQ(actual.finalBossWins, expected.finalBossWins);
    EXPECT_EQ(actual.hasDefeatedFinalBoss, expected.hasDefeatedFinalBoss);
    EXPECT_EQ(actual.hasCompletedFinalBossIntroduction, expected.hasCompletedFinalBossIntroduction);
}

// A profile far along the story, every field away from its new value.
Player SeasonedPlayer() {
    Player player;
    // Ampersand, angle brackets and quotes have to be escaped on writing and restored on reading,
    // or the name would break the XML.
    player.username = "Zed & <Co> \"racing\"";
    // A quarter is exact in binary, so the amount can be compared for equality after the trip
    // through text.
    player.coins = 1234567.25;
    player.ribbons = 42;
    player.unlockedItems = {"B11", "E11", "T11", "AB11", "MainBodyStandard", "B12", "RimChrome"};
    player.introducedBosses = Strings{"YETI", "SAHRA"};
    player.unlockedBosses = Strings{"YETI"};
    player.defeatedBosses = Strings{};  // empty, which is not none
    player.bossAttemptCounts = {3, 1, 0, 0, 0, 7};
    player.unlockedPlanets = {"ICE", "SAND", "FINAL"};
    player.visitedPlanets = {"ICE", "SAND"};
    // A negative reputation is stored and read back as it is; unlike coins and ribbons it is not
    // reset to 0.
    player.planetReputations = {1500, 620, 0, 0, -5, 99999};
    player.currentPlanetId = "SAND";
    player.configuration = std::make_shared<Configuration>(1, 2, 3, 8, "MainBodyCrimson",
                                                           "SecondaryBodyStandard", "RimChrome");
    player.hasCompletedTutorial = true;
    player.isMusicMuted = true;
    player.isChallengingFinalBoss = true;
    // The two final boss counters differ, so swapping them on the way to the file or back would be
    // noticed.
    player.finalBossRacesCompleted = 2;
    player.finalBossWins = 1;
    player.hasDefeatedFinalBoss = true;
    player.hasCompletedFinalBossIntroduction = true;
    return player;
}

std::string ReadText(const std::filesystem::path& path) { return ReadWholeFile(path); }

void WriteText(const std::filesystem::path& path, std::string_view text) {
    // Binary mode keeps the bytes as given, including the CRLF line ends of one case. The stream
    // is a temporary, so the file is closed, and thus complete, before the next statement loads
    // it.
    std::ofstream(path, std::ios::binary) << text;
}

class SaveSystemTest : public TempDataFolder {
  protected:
    std::filesystem::path ProfilePath() const { return folder / "PlayerData.xml"; }
};

}  // namespace

// The first load finds no file and has to write one itself. The second load must then take the
// path for an existing file, which its own log message confirms, and arrive at the same values.
TEST_F(SaveSystemTest, FirstStartCreatesANewProfileAndSavesItAtOnce) {
    PlayerRef player = SaveSystem::LoadPlayerData();
    ASSERT_NE(player, nullptr);
    ExpectSamePlayer(*player, Player());
    EXPECT_TRUE(
        Logged(LogLevel::Info, "No previous save file was found but a new player was created"));
    ASSERT_TRUE(std::filesystem::exists(ProfilePath()));
    ExpectSamePlayer(*SaveSystem::LoadPlayerData(), Player());
    EXPECT_TRUE(Logged(LogLevel::Info, "Player Data Loaded"));
}

// Compares the whole file, so a renamed, moved or newly added element fails here even if the game
// could still read its own output.
TEST_F(SaveSystemTest, ANewProfileIsWrittenInTheFixedLayout) {
    SaveSystem::SavePlayerData(Player());
    EXPECT_EQ(ReadText(ProfilePath()), kNewProfileFile);
    EXPECT_TRUE(Logged(LogLevel::Info, "Player data saved"));
}

// Searches for the bare names, so an opening tag and a self-closing one would both be found. A
// none field must leave no trace, because an empty element reads back as an empty list or text.
TEST_F(SaveSystemTest, ANewProfileWritesNoElementsForItsNoneFields) {
    SaveSystem::SavePlayerData(Player());
    std::string text = ReadText(ProfilePath());
    for (const char* absent :
         {"introduced_bosses", "unlocked_bosses", "defeated_bosses", "current_planet_id"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
}

TEST_F(SaveSystemTest, SaveThenLoadRestoresEveryField) {
    Player saved = SeasonedPlayer();
    SaveSystem::SavePlayerData(saved);
    ExpectSamePlayer(*SaveSystem::LoadPlayerData(), saved);
}

// The element names do not match the fields: races run are stored in final_boss_player_wins.
// Renaming the element would lose the count from existing files, since an unknown element is
// skipped and a missing one leaves the default. The values 2 and 1 differ so that a swap shows.
TEST_F(SaveSystemTest, FinalBossRacesRunGoIntoTheElementNamedPlayerWins) {
    Player player;
    player.finalBossRacesCompleted = 2;
    player.finalBossWins = 1;
    SaveSystem::SavePlayerData(player);
    std::string text = ReadText(ProfilePath());
    EXPECT_NE(text.find("<final_boss_player_wins>2</final_boss_player_wins>"), std::string::npos);
    EXPECT_NE(text.find("<final_boss_wins>1</final_boss_wins>"), std::string::npos);
    PlayerRef loaded = SaveSystem::LoadPlayerData();
    EXPECT_EQ(loaded->finalBossRacesCompleted, 2);
    EXPECT_EQ(loaded->finalBossWins, 1);
}

// None and empty take different forms in the file: an absent element means none, a closed one
// means a list without entries. The untouched introducedBosses shows the first form in the same
// file.
TEST_F(SaveSystemTest, AnEmptyListSavesAsAnEmptyElementAndReadsBackEmptyNotNone) {
    Player player;
    player.unlockedBosses = Strings{};
    SaveSystem::SavePlayerData(player);
    EXPECT_NE(ReadText(ProfilePath()).find("<unlocked_bosses />"), std::string::npos);
    PlayerRef loaded = SaveSystem::LoadPlayerData();
    ASSERT_TRUE(loaded->unlockedBosses.has_value());
    EXPECT_TRUE(loaded->unlockedBosses->empty());
    EXPECT_FALSE(loaded->introducedBosses.has_value());
}

// The first profile holds elements that a new one lacks, such as the boss lists, so anything left
// over from it would break the exact comparison.
TEST_F(SaveSystemTest, EachSaveReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    SaveSystem::SavePlayerData(SeasonedPlayer());
    SaveSystem::SavePlayerData(Player());
    EXPECT_EQ(ReadText(ProfilePath()), kNewProfileFile);
    // The text is first written under a temporary name, which must be gone once the save is done.
    EXPECT_EQ(FileNames(), Strings{"PlayerData.xml"});
}

TEST_F(SaveSystemTest, AFailedSaveLeavesThePreviousProfileIntact) {
    SaveSystem::SavePlayerData(SeasonedPlayer());
    std::string before = ReadText(ProfilePath());
    // A folder where the temporary file should go makes the write fail.
    std::filesystem::create_directory(folder / "PlayerData.xml.tmp");
    // The failure reaches the caller as an exception, so code that saves has to expect one. The
    // old file survives because the new text never got as far as its name.
    EXPECT_THROW(SaveSystem::SavePlayerData(Player()), std::system_error);
    EXPECT_EQ(ReadText(ProfilePath()), before);
}

// Files this game did not write itself, older and newer versions of it, and
// files edited into values no rule of the game can use.
struct TolerantCase {
    // Becomes part of the test's name, so it must be unique in its suite and made of letters,
    // digits and underscores.
    const char* name;
    std::string text;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*check)(const Player&);
    std::string repair = {};  // the warning an unsound value gives; none for a sound file
};
// Test names carry the case's name; the default print would dump its bytes.
void PrintTo(const TolerantCase& c, std::ostream* os) { *os << c.name; }

// One base brings the folder, the log and ProfilePath, the other brings GetParam, so each table
// row runs as a test of its own with a fresh fixture.
class SaveSystemReads : public SaveSystemTest,
                        public ::testing::WithParamInterface<TolerantCase> {};

TEST_P(SaveSystemReads, AProfileFileWrittenDifferently) {
    WriteText(ProfilePath(), GetParam().text);
    PlayerRef player = SaveSystem::LoadPlayerData();
    GetParam().check(*player);
    EXPECT_FALSE(Logged(LogLevel::Error, ""));
    // No second file means that nothing was put aside: a file in this suite may be odd, but it
    // must not be treated as damaged.
    EXPECT_EQ(FileNames(), Strings{"PlayerData.xml"});
    if (GetParam().repair.empty()) {
        EXPECT_FALSE(Logged(LogLevel::Warning, "Player data: "));
        // Loading alone must not rewrite a sound file, even one whose layout differs from what the
        // game would write.
        EXPECT_EQ(ReadText(ProfilePath()), GetParam().text);
    } else {
        EXPECT_TRUE(Logged(LogLevel::Warning, "Player data: " + GetParam().repair));
        // Saved at once: the file holds the sound value.
        EXPECT_EQ(ReadText(ProfilePath()), Xml::WritePlayer(*player));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SaveSystemReads,
    ::testing::Values(
        TolerantCase{"OnlyUserName",
                     "<?xml version=\"1.0\"?><Player><user_name>Ada</user_name></Player>",
                     [](const Player& p) {
                         // Elements that are missing keep the values of a new profile, so only the
                         // name differs from a fresh Player.
                         Player expected;
                         expected.username = "Ada";
                         ExpectSamePlayer(p, expected);
                     }},
        TolerantCase{"ByteOrderMark",
                     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                     "<Player xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
                     "  <user_name>B\xC3\xB8rge</user_name>\r\n  <ribbons>5</ribbons>\r\n"
                     "</Player>\r\n",
                     [](const Player& p) {
                         // Neither the byte order mark nor the CRLF line ends may leak into the
                         // values, and the two-byte letter must come through unchanged.
                         EXPECT_EQ(p.username, "B\xC3\xB8rge");
                         EXPECT_EQ(p.ribbons, 5);
                     }},
        TolerantCase{"UnknownElements",
                     "<Player><user_name>Ada</user_name><garage_theme><colour>red</colour>"
                     "<string>x</string></garage_theme><coins>5</coins>"
                     "<unlocked_items><string>B11</string><note>skip</note></unlocked_items>"
                     "<configuration><body_level>2</body_level><decal>skull</decal>"
                     "</configuration><season_pass /></Player>",
                     [](const Player& p) {
                         EXPECT_EQ(p.username, "Ada");
                         // The coins follow an unknown element that has children of its own, so
                         // that element must be skipped as a whole for the reader to find its
                         // place again.
                         EXPECT_EQ(p.coins, 5);
                         // The list takes its string children only: the note inside it is passed
                         // over, and the string inside garage_theme must not end up here.
                         EXPECT_EQ(p.unlockedItems, Strings{"B11"});
                         EXPECT_EQ(p.configuration->BodyLevel, 2);
                     }},
        TolerantCase{"ElementsInAnotherOrder",
                     "<Player><has_completed_tutorial>true</has_completed_tutorial>"
                     "<configuration><rim_texture>RimGold</rim_texture>"
                     "<engine_level>4</engine_level></configuration>"
                     "<current_planet_id>MOON</current_planet_id><ribbons>9</ribbons>"
                     "<user_name>Ada</user_name></Player>",
                     [](const Player& p) {
                         // This element comes last in a file the game writes and first here, so
                         // the reader has to go by name and not by position.
                         EXPECT_TRUE(p.hasCompletedTutorial);
                         EXPECT_EQ(p.currentPlanetId, "MOON");
                         EXPECT_EQ(p.ribbons, 9);
                         EXPECT_EQ(p.username, "Ada");
                         // A configuration element starts from no materials at all.
                         Configuration expected;
                         expected.EngineLevel = 4;
                         expected.RimMaterialId = "RimGold";
                         EXPECT_EQ(*p.configuration, expected);
                     }},
        TolerantCase{"ShortSlotArrays",  // only an edited file does this
                     "<Player><planet_reputations><int>5</int><int>6</int></planet_reputations>"
                     "<boss_attempt_counts><int>1</int><int>1</int><int>1</int><int>1</int>"
                     "<int>1</int><int>1</int><int>1</int></boss_attempt_counts></Player>",
                     [](const Player& p) {
                         // Slots without an entry stay 0, so 5 and 6 fill the first two of six. In
                         // the other array the seventh entry has no slot and is dropped rather
                         // than written past the end.
                         EXPECT_EQ(p.planetReputations, (PlanetSlotValues{5, 6, 0, 0, 0, 0}));
                         EXPECT_EQ(p.bossAttemptCounts, (PlanetSlotValues{1, 1, 1, 1, 1, 1}));
                     }},
        TolerantCase{"EmptyTextElements",
                     "<Player><user_name /><current_planet_id></current_planet_id>"
                     "<unlocked_planets>\n  </unlocked_planets></Player>",
                     [](const Player& p) {
                         // An element that is present but empty overrides the default: the name
                         // becomes empty instead of defaultRacer, and the current planet is an
                         // empty text instead of none.
                         EXPECT_EQ(p.username, "");
                         EXPECT_EQ(p.currentPlanetId, "");
                         // White space between the tags is not an entry, and the ICE of a new
                         // profile must not stay in a list the file gives as empty.
                         EXPECT_TRUE(p.unlockedPlanets.empty());
                     }},
        TolerantCase{"NaNCoins", "<Player><coins>NaN</coins><ribbons>9</ribbons></Player>",
                     [](const Player& p) {
                         // Reset to 0 and not to the 100000 of a new profile. NaN needs its own
                         // care because NaN < 0 is false, so a test for negative amounts alone
                         // would let it through.
                         EXPECT_EQ(p.coins, 0);
                         // A repair touches only the unsound value; the ribbons next to it are
                         // kept.
                         EXPECT_EQ(p.ribbons, 9);
                     },
                     "coins held NaN; reset to 0"},
        TolerantCase{"InfiniteCoins", "<Player><coins>INF</coins></Player>",
                     [](const Player& p) { EXPECT_EQ(p.coins, 0); }, "coins held INF; reset to 0"},
        TolerantCase{"NegativeCoins", "<Player><coins>-0.5</coins></Player>",
                     [](const Player& p) { EXPECT_EQ(p.coins, 0); }, "coins held -0.5; reset to 0"},
        TolerantCase{"NegativeRibbons", "<Player><ribbons>-20</ribbons></Player>",
                     [](const Player& p) { EXPECT_EQ(p.ribbons, 0); },
                     "ribbons held -20; reset to 0"},
        TolerantCase{"LevelsPastTheCatalogue",  // each to the nearest level there is
                     "<Player><configuration><body_level>9</body_level>"
                     "<engine_level>12</engine_level><tire_level>-3</tire_level>"
                     "<afterburner_level>8</afterburner_level></configuration></Player>",
                     [](const Player& p) {
                         // Levels run from 0 to 8 and are moved to the nearer end: 9 and 12 become
                         // 8, -3 becomes 0, and 8 itself stays.
                         EXPECT_EQ(p.configuration->BodyLevel, 8);
                         EXPECT_EQ(p.configuration->EngineLevel, 8);
                         EXPECT_EQ(p.configuration->TireLevel, 0);
                         EXPECT_EQ(p.configuration->AfterBurnerLevel, 8);
                     },
                     "engine level held 12; reset to 8"},
        TolerantCase{"NameWithControlCharacters",
                     "<Player><user_name>Ann&#x9;ie&#x7F;</user_name></Player>",
                     [](const Player& p) { EXPECT_EQ(p.username, "Annie"); },
                     "user name held invalid or control characters; reset to \"Annie\""},
        TolerantCase{"NameThatIsNotUtf8", "<Player><user_name>Ann\xFF</user_name></Player>",
                     [](const Player& p) { EXPECT_EQ(p.username, ""); },
                     "user name held invalid or control characters; reset to \"\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A Player has no place for elements it does not know, so pet survives the load in the file but
// not the save that follows.
TEST_F(SaveSystemTest, AnUnknownElementIsDroppedAtTheNextSave) {
    WriteText(ProfilePath(), "<Player><user_name>Ada</user_name><pet>cat</pet></Player>");
    SaveSystem::SavePlayerData(*SaveSystem::LoadPlayerData());
    std::string text = ReadText(ProfilePath());
    EXPECT_EQ(text.find("pet"), std::string::npos);
    EXPECT_NE(text.find("<user_name>Ada</user_name>"), std::string::npos);
}

// Files that exist but hold no readable profile, and paths that are no
// profile file at all.
struct DamagedCase {
    const char* name;
    std::string text;
    // For cases that plain text cannot express, such as a folder, a link or a pipe at the
    // profile's path. Null by default, which selects writing the text.
    void (*make)(const std::filesystem::path&) = nullptr;  // instead of writing `text`
};
// GoogleTest finds this overload through the type's namespace, so it has to stay in the same one
// as DamagedCase.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class SaveSystemDamaged : public SaveSystemTest,
                          public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SaveSystemDamaged, KeepsTheFileAsideAndStartsANewProfile) {
    if (GetParam().make) {
        GetParam().make(ProfilePath());
    } else {
        WriteText(ProfilePath(), GetParam().text);
    }
    PlayerRef player;
    // Even a file that cannot be read must not stop the start of the game, so an exception here
    // ends the test at once.
    ASSERT_NO_THROW(player = SaveSystem::LoadPlayerData());
    ExpectSamePlayer(*player, Player());
    EXPECT_TRUE(Logged(LogLevel::Error, "kept it as PlayerData.corrupt-"));

    Strings names = FileNames();
    ASSERT_EQ(names.size(), 2u);
    // The kept file comes first by name, as "corrupt" sorts before "xml" after the common
    // "PlayerData." beginning.
    EXPECT_EQ(names[1], "PlayerData.xml");
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(PlayerData\.corrupt-\d{8}-\d{6}\.xml)")))
        << names[0];
    // Cases that built something else have no text to compare, and reading the moved pipe or the
    // link to the endless device would never return.
    if (!GetParam().make) {
        EXPECT_EQ(ReadText(folder / names[0]), GetParam().text);
    }
    // symlink_status does not follow links, so a link still standing at the profile's path would
    // fail here. The new profile has to be a real file and not be written through to the link's
    // target.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(ProfilePath())));
    EXPECT_EQ(ReadText(ProfilePath()), kNewProfileFile);
}

// A value that does not parse, such as coins of "lots", condemns the whole file. A number that
// parses but breaks a rule, such as -0.5, is repaired instead and belongs to the suite above.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveSystemDamaged,
    ::testing::Values(DamagedCase{"Truncated", std::string(kNewProfileFile.substr(0, 400))},
                      DamagedCase{"Empty", ""},
                      DamagedCase{"Garbage", "\x89PNG\r\n\x1a\n\x00\x00garbage"},
                      DamagedCase{"AnotherRecord",
                                  "<PlayerChallenge><challenge_id>1</challenge_id>"
                                  "</PlayerChallenge>"},
                      DamagedCase{"BadNumber", "<Player><coins>lots</coins></Player>"},
                      DamagedCase{"BadBoolean",
                                  "<Player><is_music_muted>maybe</is_music_muted></Player>"},
                      DamagedCase{"BadLevel",
                                  "<Player><configuration><tire_level>x</tire_level>"
                                  "</configuration></Player>"},
                      DamagedCase{"Folder", "",
                                  [](const std::filesystem::path& p) {
                                      std::filesystem::create_directory(p);
                                      // With a file inside, the folder cannot be deleted by a
                                      // plain remove; it has to move aside as it is to free the
                                      // path.
                                      WriteText(p / "inside.txt", "kept");
                                  }},
                      DamagedCase{"LinkToAnEndlessDevice", "",
                                  [](const std::filesystem::path& p) {
                                      // Reading through this link would never reach an end, so the
                                      // load has to give up by the kind of file or by a limit on
                                      // what it reads. The pipe in the next case would instead
                                      // block a reader that waits for a writer.
                                      std::filesystem::create_symlink("/dev/zero", p);
                                  }},
                      DamagedCase{"NamedPipe", "",
                                  [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0644); }},
                      DamagedCase{"FarLargerThanAnyProfile", "",
                                  [](const std::filesystem::path& p) {
                                      // Sound XML: only its size makes it no profile.
                                      std::string text(kNewProfileFile);
                                      // The padding alone is as long as the limit, so together
                                      // with the profile's own text the file is certain to exceed
                                      // it. Spaces before the closing tag keep the XML well
                                      // formed.
                                      text.insert(text.find("</Player>"),
                                                  std::string(SaveSystem::kMaxProfileBytes, ' '));
                                      WriteText(p, text);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The kept name carries a time no finer than a second, so two failures in quick succession would
// claim the same name. The second must find another one instead of overwriting the first.
TEST_F(SaveSystemTest, TwoDamagedFilesInOneSecondAreBothKept) {
    WriteText(ProfilePath(), "first");
    SaveSystem::LoadPlayerData();
    WriteText(ProfilePath(), "second");
    SaveSystem::LoadPlayerData();
    Strings names = FileNames();
    // Two kept files and the new profile that the second load wrote.
    ASSERT_EQ(names.size(), 3u);
    // Which of the two kept names sorts first is left open, so both orders are accepted; what
    // matters is that both texts are still there.
    std::string kept = ReadText(folder / names[0]) + ReadText(folder / names[1]);
    EXPECT_TRUE(kept == "firstsecond" || kept == "secondfirst") << kept;
}
