/*
 * Tests how a challenge response, a string of fields parted by tildes, becomes a PlayerChallenge.
 * SplitChallengeFields cuts the text, ParseChallengeFields reads the pieces into a ChallengeData,
 * and BuildPlayerChallenge decodes the replay arrays. The tests start from the fields of a valid
 * race, spoil a copy and run the steps again. They pin a different outcome for each kind of bad
 * input: too few fields give no data, unreadable numbers become zero, a malformed array throws and
 * a null array gives no challenge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenge/ChallengeData.h"
#include "replay/ReplayFormatError.h"
#include "tests/challenge/ChallengeTestData.h"

using namespace Controller;
using challenge_test::Fields;

namespace {

// The serialized null object: a reference that holds no array.
const std::string kNullArray = "AAEAAAD/////AQAAAAAAAAAKCw==";

class ChallengeDataTest : public ::testing::Test {
  protected:
    // Must stay above `fields`, which is initialized from it: members are set up in the order of
    // their declaration.
    PlayerChallenge race = challenge_test::MakeRace(40, 3);
    Fields fields = challenge_test::ResponseFields(race, "812");

    std::optional<ChallengeData> Parse(const Fields& f) {
        // The split fields are views into this local string, so parsing has to finish before it
        // goes. Callers read the result afterwards, so the result must own its text.
        std::string body = challenge_test::Join(f);
        return ParseChallengeFields(SplitChallengeFields(body));
    }
};

TEST(SplitChallengeFields, CutsAtEveryTildeAndKeepsEmptyFields) {
    // The number of fields is the number of tildes plus one: "a~~b~" has three tildes and four
    // fields, and an empty body still has one. A line break is kept as part of its field.
    struct Row {
        std::string body;
        std::vector<std::string_view> fields;
    } rows[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a~b", {"a", "b"}},
        {"~", {"", ""}},
        {"a~~b~", {"a", "", "b", ""}},
        {"up\n", {"up\n"}},
    };
    for (const Row& row : rows) EXPECT_EQ(SplitChallengeFields(row.body), row.fields) << row.body;
}

// The order is the id at 0, levels at 1 to 4, materials at 5 to 7, replay arrays at 8 to 15, then
// time, the destroyed flag and the user name at 18. The four levels all differ, so two swapped
// fields would show.
TEST_F(ChallengeDataTest, NineteenFieldsParseInTheirOrder) {
    auto d = Parse(fields);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->challengeId, "812");
    EXPECT_EQ(d->bodyLevel, 3);
    EXPECT_EQ(d->engineLevel, 4);
    EXPECT_EQ(d->tireLevel, 2);
    EXPECT_EQ(d->afterburnerLevel, 1);
    EXPECT_EQ(d->mainBodyMaterialId, "Paint_Red");
    EXPECT_EQ(d->secondaryBodyMaterialId, "Paint_White");
    EXPECT_EQ(d->rimMaterialId, "Rim_Chrome");
    // Unary * binds tighter than .*, so the replay is dereferenced first and the table's member
    // pointer then picks the text to compare.
    for (size_t i = 0; i < kReplayArrays.size(); ++i)
        EXPECT_EQ(d->replayArrays[i], *race.replay.*kReplayArrays[i].text)
            << kReplayArrays[i].element;
    EXPECT_EQ(d->time, race.replay->time);
    EXPECT_FALSE(d->getsDestroyed);
    EXPECT_EQ(d->username, "Frosty Racer");
}

TEST_F(ChallengeDataTest, FieldCountDecidesWhetherThereIsAChallenge) {
    struct Row {
        int count;
        bool parses;
    } rows[] = {
        {18, false},              // the user name is missing
        {19, true},  {20, true},  // later fields are ignored
        {25, true},  {1, false},
    };
    for (const Row& row : rows) {
        Fields f = fields;
        // Cuts fields off the end for counts below 19 and appends filler above that. The user name
        // at 18 must still be read correctly with the filler behind it.
        f.resize(static_cast<size_t>(row.count), "extra~stuff");
        auto d = Parse(f);
        EXPECT_EQ(d.has_value(), row.parses) << row.count;
        if (d) {
            EXPECT_EQ(d->username, "Frosty Racer") << row.count;
        }
    }
}

// The whole text has to be an integer: "2.5" is not cut to 2, nor is "1e1" read as 10. The
// untouched levels are all above zero, so a zero can only come from the spoiled text.
TEST_F(ChallengeDataTest, LevelsThatAreNotWholeNumbersBecomeZero) {
    struct Row {
        size_t field;
        int ChallengeData::*level;
        std::string text;
    } rows[] = {
        {1, &ChallengeData::bodyLevel, ""},
        {2, &ChallengeData::engineLevel, "fast"},
        {3, &ChallengeData::tireLevel, "2.5"},
        {4, &ChallengeData::afterburnerLevel, "1e1"},
    };
    for (const Row& row : rows) {
        Fields f = fields;
        f[row.field] = row.text;
        EXPECT_EQ((*Parse(f)).*row.level, 0) << row.text;
    }
}

TEST_F(ChallengeDataTest, ATimeThatIsNotANumberBecomesZero) {
    // With "12,5" the number in front of the comma is not salvaged as 12; the whole field counts
    // as unreadable.
    for (const char* text : {"", "slow", "12,5"}) {
        Fields f = fields;
        f[16] = text;
        EXPECT_EQ(Parse(f)->time, 0.0f) << text;
    }
}

TEST_F(ChallengeDataTest, OnlyExactlyTrueMeansDestroyed) {
    // Case and trailing spaces count, and any other text means false rather than an error. The
    // quotes in the failure message make a stray space visible.
    struct Row {
        std::string text;
        bool destroyed;
    } rows[] = {
        {"True", true},   {"true", false},  {"TRUE", false}, {"1", false},
        {"True ", false}, {"False", false}, {"", false},
    };
    for (const Row& row : rows) {
        Fields f = fields;
        f[17] = row.text;
        EXPECT_EQ(Parse(f)->getsDestroyed, row.destroyed) << "'" << row.text << "'";
    }
}

TEST_F(ChallengeDataTest, BuildsTheChallengeWithItsOwnConfigurationAndNoTrack) {
    PlayerChallengeRef c = BuildPlayerChallenge(*Parse(fields));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->challengeId, "812");
    // The response has no field for the track, so the id stays empty after the build.
    EXPECT_EQ(c->trackID, "");
    EXPECT_EQ(c->playerUsername, "Frosty Racer");
    ASSERT_TRUE(c->replay);
    const Replay& r = *c->replay;
    EXPECT_EQ(r.rootPositions, race.replay->rootPositions);  // no lane offset added
    EXPECT_EQ(r.wheelPositions, race.replay->wheelPositions);
    EXPECT_EQ(r.jumpConditions, race.replay->jumpConditions);
    EXPECT_EQ(r.time, race.replay->time);
    // Compares the contents first and the pointers next: the configuration is equal to the race's
    // but is an object of its own.
    EXPECT_EQ(*r.configuration, *race.replay->configuration);
    EXPECT_NE(r.configuration, race.replay->configuration);
}

TEST_F(ChallengeDataTest, ABadArrayTextFailsTheBuildWithAFormatError) {
    // Rows that borrow another field's text hold a well-formed array of the wrong rank or element
    // type, so they test the type check. The others test the decoding itself.
    struct Row {
        size_t field;
        std::string text;
    } rows[] = {
        {8, ""},  // nothing at all
        {8, "not base64!"},
        {9, fields[12]},                   // a float[] where a float[,] belongs
        {10, fields[8]},                   // rank 2 where rank 3 belongs
        {13, fields[12]},                  // floats where ints belong
        {15, fields[13]},                  // ints where bools belong
        {12, fields[12].substr(0, 20)},    // cut short
        {14, "AAEAAAD/////AQAAAAAAAAAL"},  // header and end, no array
    };
    for (const Row& row : rows) {
        Fields f = fields;
        f[row.field] = row.text;
        EXPECT_THROW(BuildPlayerChallenge(*Parse(f)), ReplayFormatError) << row.field;
    }
}

TEST_F(ChallengeDataTest, AnArrayThatIsNullBuildsNoChallenge) {
    // Puts the null in each of the eight array fields in turn, since a single one is enough to
    // give up the challenge. Null is a valid serialized value, so the result is a null pointer and
    // not an exception.
    for (size_t field = 8; field <= 15; ++field) {
        Fields f = fields;
        f[field] = kNullArray;
        EXPECT_EQ(BuildPlayerChallenge(*Parse(f)), nullptr) << field;
    }
}

TEST_F(ChallengeDataTest, AMalformedArrayWinsOverANullOne) {
    Fields f = fields;
    // The null comes first and the garbage last, so a build that returned at the first null would
    // never notice field 15. All the arrays have to be decoded before a null may decide the
    // result.
    f[8] = kNullArray;
    f[15] = "garbage";
    EXPECT_THROW(BuildPlayerChallenge(*Parse(f)), ReplayFormatError);
}

}  // namespace
