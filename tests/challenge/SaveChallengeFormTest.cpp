/*
 * Checks BuildSaveChallengeForm, which turns a PlayerChallenge and a vehicle power group into the
 * list of name and text pairs that is uploaded. Most tests start from MakeRace, change a value or
 * two, build the form, and read it back through Names for the order or Value for one field. The
 * last two break the record instead and expect an exception in place of a form. No server takes
 * part, so only the text of the fields is under test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "challenge/SaveChallengeForm.h"
#include "replay/ReplayFormatError.h"
#include "tests/challenge/ChallengeTestData.h"

using namespace Controller;

namespace {

// Keeps the form's order and repeats a name that occurs twice, so comparing the result with a list
// finds swapped, extra and missing fields alike.
std::vector<std::string> Names(const engine::Form& form) {
    std::vector<std::string> names;
    for (const auto& field : form.fields()) names.push_back(field.first);
    return names;
}

// Gives the first field of that name. A missing name fails the test but does not stop it: the
// empty text is returned, so the remaining rows are still compared.
std::string Value(const engine::Form& form, std::string_view name) {
    for (const auto& field : form.fields()) {
        if (field.first == name) return field.second;
    }
    ADD_FAILURE() << "no field " << name;
    return {};
}

TEST(SaveChallengeForm, HasTheTwentyOneFieldsInTheServersOrder) {
    engine::Form form = BuildSaveChallengeForm(challenge_test::MakeRace(), 3);
    EXPECT_EQ(Names(form), (std::vector<std::string>{
                               "challengeId",
                               "trackId",
                               "replayBodyLevel",
                               "replayEngineLevel",
                               "replayTireLevel",
                               "replayAfterburnerLevel",
                               "replayVehiclePowerGroup",
                               "replayMainBodyMaterialId",
                               "replaySecondaryBodyMaterialId",
                               "replayRimMaterialId",
                               "replayRootPositions",
                               "replayRootXRotations",
                               "replayWheelPositions",
                               "replayWheelXRotations",
                               "replayDurabilityConditions",
                               "replayBoostConditions",
                               "replayStreamConditions",
                               "replayJumpConditions",
                               "replayTime",
                               "replayGetsDestroyed",
                               "replayUsername",
                           }));
}

TEST(SaveChallengeForm, CarriesTheRecordsOwnValues) {
    PlayerChallenge race = challenge_test::MakeRace(50, 7, "MARS2", "Red Baron");
    race.challengeId = "812";  // whatever it says, the upload sends "1"
    // 63.52 has no exact float value, yet the form must show "63.52", not the longer digits a
    // float widened to double would print.
    race.replay->time = 63.52f;
    race.replay->getsDestroyed = true;
    engine::Form form = BuildSaveChallengeForm(race, 8);
    const Replay& r = *race.replay;
    struct Row {
        const char* name;
        std::string value;
    } rows[] = {
        {"challengeId", "1"},
        {"trackId", "MARS2"},
        {"replayBodyLevel", "3"},
        {"replayEngineLevel", "4"},
        {"replayTireLevel", "2"},
        {"replayAfterburnerLevel", "1"},
        {"replayVehiclePowerGroup", "8"},
        {"replayMainBodyMaterialId", "Paint_Red"},
        {"replaySecondaryBodyMaterialId", "Paint_White"},
        {"replayRimMaterialId", "Rim_Chrome"},
        {"replayRootPositions", r.rootPositions},  // canonical texts survive decode and encode
        {"replayRootXRotations", r.rootRotations},
        {"replayWheelPositions", r.wheelPositions},
        {"replayWheelXRotations", r.wheelXRotations},
        {"replayDurabilityConditions", r.durabilityConditions},
        {"replayBoostConditions", r.boostConditions},
        {"replayStreamConditions", r.streamConditions},
        {"replayJumpConditions", r.jumpConditions},
        {"replayTime", "63.52"},
        {"replayGetsDestroyed", "True"},
        {"replayUsername", "Red Baron"},
    };
    for (const Row& row : rows) EXPECT_EQ(Value(form, row.name), row.value) << row.name;
    // Changes the same record after the first form was built, so both spellings, "True" and
    // "False", are covered.
    race.replay->getsDestroyed = false;
    EXPECT_EQ(Value(BuildSaveChallengeForm(race, 8), "replayGetsDestroyed"), "False");
}

TEST(SaveChallengeForm, GroupZeroIsSentAsZero) {
    // Group 0 must appear as a field with the text "0"; leaving it out would make Value report a
    // missing field.
    EXPECT_EQ(
        Value(BuildSaveChallengeForm(challenge_test::MakeRace(), 0), "replayVehiclePowerGroup"),
        "0");
}

TEST(SaveChallengeForm, AnEmptyRecordingStillMakesAForm) {
    PlayerChallenge race = challenge_test::MakeRace(0);
    // With nothing recorded, the wheel text must still come through unchanged, and the time is
    // written "0", without decimals.
    engine::Form form = BuildSaveChallengeForm(race, 1);
    EXPECT_EQ(Value(form, "replayWheelPositions"), race.replay->wheelPositions);
    EXPECT_EQ(Value(form, "replayTime"), "0");
}

TEST(SaveChallengeForm, AReplayTextThatDoesNotDecodeFailsTheBuild) {
    PlayerChallenge race = challenge_test::MakeRace();
    // The texts are decoded while the form is built, not just copied, so one of the wrong number
    // type ends in ReplayFormatError.
    race.replay->streamConditions = race.replay->durabilityConditions;  // floats, not ints
    EXPECT_THROW(BuildSaveChallengeForm(race, 1), ReplayFormatError);
}

TEST(SaveChallengeForm, ARecordWithoutReplayFailsTheBuild) {
    // A default-made record holds no replay. The build has to report that as std::invalid_argument
    // instead of reading through the missing replay.
    PlayerChallenge race;
    EXPECT_THROW(BuildSaveChallengeForm(race, 1), std::invalid_argument);
}

}  // namespace
