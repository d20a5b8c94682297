/*
 * Checks how boss challenges and track records are stored as XML below the data folder. A
 * challenge is saved under its planet's name, read back and compared field by field, and two fixed
 * texts pin the exact layout on disk. TempDataFolder gives the tests their folder and the log they
 * search. A missing challenge is a normal answer, a damaged one is thrown to the caller, and
 * missing track files are written again from the catalogue.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDataFolder.h"
#include "core/AtomicFile.h"
#include "core/SaveSystem.h"
#include "core/XmlRecord.h"

using namespace Controller;
using engine::LogLevel;

namespace {

// Builds a two-sample replay in which the boost, stream and jump series differ, so that mixing
// them up while saving or loading shows in the comparison. Fractions such as 1.5 and 61.25 are
// exact in binary, so they can be compared for equality after the trip through text.
PlayerChallenge RecordedChallenge(const std::string& driver) {
    std::vector<engine::Vector3> roots{{0, 1, 2}, {0, 1.5f, 4}};
    std::vector<Replay::WheelPositionSample> wheels(2);
    std::vector<Replay::WheelXRotationSample> wheelAngles{{1, 2, 3, 4}, {5, 6, 7, 8}};
    Replay replay(roots, roots, wheels, wheelAngles, {5000, 4200}, {0, 1}, {0, 0}, 61.25f,
                  {false, true}, true,
                  std::make_shared<Configuration>(3, 4, 5, 6, "MainBodyCrimson",
                                                  "SecondaryBodyStandard", "RimChrome"));
    return PlayerChallenge("42", "SAND2", driver, replay);
}

void ExpectSameChallenge(const PlayerChallenge& actual, const PlayerChallenge& expected) {
    EXPECT_EQ(actual.challengeId, expected.challengeId);
    EXPECT_EQ(actual.trackID, expected.trackID);
    EXPECT_EQ(actual.playerUsername, expected.playerUsername);
    // Stops this helper before the replay is dereferenced below; an ASSERT needs a function that
    // returns void and leaves that function, not the whole test.
    ASSERT_TRUE(actual.replay.has_value());
    const Replay& a = *actual.replay;
    const Replay& e = *expected.replay;
    EXPECT_EQ(a.time, e.time);
    EXPECT_EQ(a.rootPositions, e.rootPositions);
    EXPECT_EQ(a.rootRotations, e.rootRotations);
    EXPECT_EQ(a.wheelPositions, e.wheelPositions);
    EXPECT_EQ(a.wheelXRotations, e.wheelXRotations);
    EXPECT_EQ(a.durabilityConditions, e.durabilityConditions);
    EXPECT_EQ(a.boostConditions, e.boostConditions);
    EXPECT_EQ(a.streamConditions, e.streamConditions);
    EXPECT_EQ(a.jumpConditions, e.jumpConditions);
    ASSERT_NE(a.configuration, nullptr);
    EXPECT_EQ(*a.configuration, *e.configuration);
    EXPECT_EQ(a.xOffset, e.xOffset);
    EXPECT_EQ(a.getsDestroyed, e.getsDestroyed);
}

// The second field is the template name, built from the id, so ICE2 gives TrackICE2 as in the
// stored file below.
TrackList IceTracks() {
    TrackList tracks;
    for (const char* id : {"ICE1", "ICE2", "ICE3"}) {
        tracks.push_back(std::make_shared<Track>(Track{id, std::string("Track") + id}));
    }
    return tracks;
}

using SaveSystemStorage = TempDataFolder;

}  // namespace

TEST_F(SaveSystemStorage, ABossChallengeReadsBackFieldByField) {
    PlayerChallenge saved = RecordedChallenge("YETI");
    SaveSystem::SaveBossChallenge(saved, "SAND");
    EXPECT_TRUE(std::filesystem::exists(folder / "BossChallenges/SANDBossChallengeData.xml"));
    EXPECT_TRUE(Logged(LogLevel::Info, "BossChallengeSaved"));

    PlayerChallengeRef loaded = SaveSystem::LoadBossChallengeData("SAND");
    ASSERT_NE(loaded, nullptr);
    ExpectSameChallenge(*loaded, saved);
    EXPECT_TRUE(Logged(LogLevel::Info, "Challenge data loaded."));
    // The texts still decode: the file carries them unchanged.
    EXPECT_EQ(loaded->replay->GetBoostConditions(), (std::vector<int>{0, 1}));
}

// The whole text is compared, so indentation, element order and the final line break count too.
// Series left empty still appear as closed elements, while the configuration, which is not set
// here, has no element at all.
TEST_F(SaveSystemStorage, ABossChallengeFileHoldsTheRecordInTheFixedLayout) {
    Replay replay;
    replay.time = 12.5f;
    replay.boostConditions = Replay::ConvertArrayToString(std::vector<int>{2});
    SaveSystem::SaveBossChallenge(PlayerChallenge("1", "ICE1", "MIMO", replay), "ICE");
    EXPECT_EQ(ReadWholeFile(folder / "BossChallenges/ICEBossChallengeData.xml"),
              R"(<?xml version="1.0" encoding="utf-8"?>
<PlayerChallenge xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <challenge_id>1</challenge_id>
  <track_ID>ICE1</track_ID>
  <player_username>MIMO</player_username>
  <replay>
    <time>12.5</time>
    <root_positions />
    <root_x_rotations />
    <wheel_positions />
    <wheel_x_rotations />
    <durability_conditions />
    <boost_conditions>AAEAAAD/////AQAAAAAAAAAPAQAAAAEAAAAIAgAAAAs=</boost_conditions>
    <stream_conditions />
    <jump_conditions />
    <x_offset>-8</x_offset>
    <gets_destroyed>false</gets_destroyed>
  </replay>
</PlayerChallenge>
)");
}

TEST_F(SaveSystemStorage, APlanetWithoutAStoredBossChallengeHasNone) {
    // A missing file is answered with null, not with an exception, so callers must test the result
    // before using it.
    EXPECT_EQ(SaveSystem::LoadBossChallengeData("MOON"), nullptr);
    EXPECT_FALSE(Logged(LogLevel::Info, "Challenge data loaded."));
}

TEST_F(SaveSystemStorage, FinalBossChallengesLoadInPlanetOrderSkippingMissingOnes) {
    // Saved with MOON first and loaded with ICE first, so the order comes from the planets and not
    // from the time of saving. The four planets without a file leave no null entries behind.
    SaveSystem::SaveFinalBossChallenge(RecordedChallenge("moon driver"), "MOON");
    SaveSystem::SaveFinalBossChallenge(RecordedChallenge("ice driver"), "ICE");
    EXPECT_TRUE(Logged(LogLevel::Info, "Challenge saved as final boss on MOON planet."));
    EXPECT_TRUE(
        std::filesystem::exists(folder / "FinalBossChallenges/ICEFinalBossChallengeData.xml"));

    auto challenges = SaveSystem::LoadFinalBossChallengeData();
    ASSERT_EQ(challenges.size(), 2u);
    EXPECT_EQ(challenges[0]->playerUsername, "ice driver");
    EXPECT_EQ(challenges[1]->playerUsername, "moon driver");
}

TEST_F(SaveSystemStorage, ADamagedChallengeFileIsAnErrorForTheCaller) {
    // An output stream does not create folders; without this step no file would appear and the
    // load would return null instead of throwing.
    std::filesystem::create_directories(folder / "BossChallenges");
    std::ofstream(folder / "BossChallenges/ICEBossChallengeData.xml") << "<PlayerChallenge>";
    EXPECT_THROW(SaveSystem::LoadBossChallengeData("ICE"), Xml::ReadError);
}

TEST_F(SaveSystemStorage, LoadTrackDataGeneratesTheMissingDirectory) {
    TrackList tracks = IceTracks();
    TrackList loaded = SaveSystem::LoadTrackData(tracks);
    // The entries are shared pointers, so equality means the very same track objects and not equal
    // copies.
    EXPECT_EQ(loaded, tracks);  // the catalogue's own records
    EXPECT_TRUE(
        Logged(LogLevel::Info, "The directory for track data does not exist. Generating..."));
    EXPECT_TRUE(Logged(LogLevel::Info, "Track directory generated"));
    EXPECT_TRUE(Logged(LogLevel::Info, "Track Data Loaded"));
    EXPECT_EQ(ReadWholeFile(folder / "TrackData/ICE2.xml"),
              R"(<?xml version="1.0" encoding="utf-8"?>
<Track xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <track_id>ICE2</track_id>
  <template>TrackICE2</template>
</Track>
)");
}

// The folder exists here but lacks one file, which is a different path from the missing folder
// above: the load has to notice the gap for ICE3 and write that file again.
TEST_F(SaveSystemStorage, LoadTrackDataRestoresAMissingTrackFile) {
    TrackList tracks = IceTracks();
    SaveSystem::GenerateTrackDirectory(tracks);
    std::filesystem::remove(folder / "TrackData/ICE3.xml");
    SaveSystem::LoadTrackData(tracks);
    EXPECT_TRUE(std::filesystem::exists(folder / "TrackData/ICE3.xml"));
    EXPECT_TRUE(Logged(LogLevel::Info, "Track Updated"));
}
