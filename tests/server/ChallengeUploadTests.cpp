/*
 * Checks how an upload form becomes a ChallengeUpload, and how that becomes the text a client
 * downloads. Each test begins with a complete valid form, may change, drop or add fields, and
 * passes the encoded text to the parser. RejectionOf turns the outcome into a string, either the
 * BadRequest message or "accepted", so that a failure shows which reason was given. The large
 * table makes one change per row, which ties each expected message to a single cause.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "server/ChallengeUpload.h"
#include "server/FormEncoding.h"
#include "tests/server/ChallengeForms.h"

namespace server {
namespace {

using server_test::EncodeForm;
using server_test::FieldValue;
using server_test::FormFields;
using server_test::MakeChallengeFields;

// Starts with one empty part and opens another at each tilde, so n tildes give n + 1 parts and
// empty fields survive: "a~~b" becomes "a", "" and "b".
std::vector<std::string> SplitOnTilde(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '~')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Only BadRequest counts as a rejection; another exception passes through and fails the test.
std::string RejectionOf(const FormFields& fields) {
    try {
        ParseChallengeUpload(EncodeForm(fields));
    } catch (const BadRequest& error) {
        return error.what();
    }
    return "accepted";
}

TEST(ParseChallengeUpload, KeepsEveryTextAsSent) {
    FormFields fields =
        MakeChallengeFields({.samples = 50, .trackId = "MOON2", .vehiclePowerGroup = 7});
    ChallengeUpload upload = ParseChallengeUpload(EncodeForm(fields));
    EXPECT_EQ(upload.trackId, "MOON2");
    EXPECT_EQ(upload.vehiclePowerGroup, 7);
    EXPECT_EQ(upload.bodyLevel, 3);
    EXPECT_EQ(upload.afterburnerLevel, 1);
    EXPECT_EQ(upload.rimMaterialId, "Rim_Chrome");
    // The arrays must come out as the very text that was sent, since the download passes them on.
    // kReplayArrays ties each index to its form field.
    for (std::size_t i = 0; i < kReplayArrays.size(); ++i)
        EXPECT_EQ(upload.replayArrays[i],
                  FieldValue(fields, std::string(kReplayArrays[i].formField)));
    EXPECT_EQ(upload.time, FieldValue(fields, "replayTime"));
    EXPECT_EQ(upload.username, "Frosty Racer");
    EXPECT_FALSE(upload.getsDestroyed);
    // The count comes from the arrays, as no field of the form states it.
    EXPECT_EQ(upload.sampleCount, 50);
}

TEST(ParseChallengeUpload, RejectsAnUploadMissingAnyFieldButTheDriversName) {
    const FormFields complete = MakeChallengeFields({.samples = 5});
    // The loop relies on both facts: it stops before the last field, so these checks make sure
    // that the one it leaves out is the name and that the other 20 are each tried.
    ASSERT_EQ(complete.size(), 21u);
    ASSERT_EQ(complete.back().first, "replayUsername");
    for (std::size_t i = 0; i + 1 < complete.size(); ++i) {
        FormFields fields = complete;
        // Erases from a fresh copy, so exactly one field is missing in each round.
        fields.erase(fields.begin() + static_cast<long>(i));
        EXPECT_EQ(RejectionOf(fields), "missing field " + complete[i].first);
    }
}

TEST(ParseChallengeUpload, TakesTheTwentyFieldsOfAVirtualPlayerAsANamelessDriver) {
    FormFields fields = MakeChallengeFields({.samples = 5});
    // The name is the last of the 21 fields, so this leaves the other 20 untouched.
    fields.pop_back();
    EXPECT_EQ(ParseChallengeUpload(EncodeForm(fields)).username, "");
}

TEST(ParseChallengeUpload, IgnoresFieldsTheGameDoesNotSendAndTheirOrder) {
    FormFields fields = MakeChallengeFields({.samples = 5});
    // Reversed, the form begins with the name and ends with challengeId, so a parser that went by
    // position would fail.
    std::reverse(fields.begin(), fields.end());
    fields.push_back({"clientVersion", "2"});
    EXPECT_EQ(RejectionOf(fields), "accepted");
}

TEST(ParseChallengeUpload, AcceptsAnEmptyTimeAndADestroyedCart) {
    FormFields fields = MakeChallengeFields({.samples = 5});
    // An empty time is allowed although an empty level is not.
    FieldValue(fields, "replayTime") = "";
    // The flag is spelled with a capital; the rejection table refuses "true".
    FieldValue(fields, "replayGetsDestroyed") = "True";
    ChallengeUpload upload = ParseChallengeUpload(EncodeForm(fields));
    EXPECT_EQ(upload.time, "");
    EXPECT_TRUE(upload.getsDestroyed);
}

TEST(ParseChallengeUpload, AcceptsAFullRaceAndNamesInAnyScript) {
    // 9300 samples are a race of just under 180 s, (9300 - 302) * 0.02, and must stay within the
    // sample limit. The empty name shows that the field may be present but blank.
    for (std::string name : {"Frosty Racer", "Jürgen", "雪の走者", "Racer 🏎", ""}) {
        FormFields fields = MakeChallengeFields({.samples = 9300, .username = name});
        EXPECT_EQ(ParseChallengeUpload(EncodeForm(fields)).username, name);
    }
}

// One way to spoil a valid form: change edits the fields in place, and what labels the case when
// it fails.
struct RejectionCase {
    const char* what;
    std::function<void(FormFields&)> change;
    std::string reason;  // start of the expected message
};

// The dimensions are free, so it can build arrays that decode well but have the wrong shape. With
// n = 0 the result is a well-formed array without rows.
std::string FloatArrayText(int n, int columns, float value = 0) {
    FloatArray2D array({n, columns});
    for (float& v : array.data) v = value;
    return Replay::ConvertArrayToString(array);
}

TEST(ParseChallengeUpload, RejectsBadFieldsWithTheFirstReason) {
    // The messages about 19, 20 and 21 samples depend on this number, so changing it means
    // changing them.
    constexpr int n = 20;
    // Captures name and value by copy, because the returned function runs long after this call has
    // ended.
    auto set = [](const char* name, std::string value) {
        return [name, value](FormFields& f) { FieldValue(f, name) = value; };
    };
    // Rows that resize replayRootPositions leave the other arrays at 20 samples yet expect "no
    // samples" or "too many samples", so those limits must be checked before the arrays' lengths
    // are compared. 59950 samples make a race of 59648 * 0.02 = 1192.96 s and must lie above
    // maxReplaySamples. Among the names, C2 85 is valid UTF-8 for a control character, while E2 82
    // lacks its third byte, C0 AF spells '/' in two bytes instead of one, and ED A0 80 encodes the
    // surrogate D800.
    const RejectionCase cases[] = {
        {"level above 8", set("replayBodyLevel", "9"), "replayBodyLevel must be 0 to 8"},
        {"negative level", set("replayEngineLevel", "-1"), "replayEngineLevel must be 0 to 8"},
        {"empty level", set("replayTireLevel", ""), "replayTireLevel must be 0 to 8"},
        {"level with a fraction", set("replayAfterburnerLevel", "3.0"),
         "replayAfterburnerLevel must be 0 to 8"},
        {"group above 8", set("replayVehiclePowerGroup", "9"),
         "replayVehiclePowerGroup must be 0 to 8"},
        {"empty track", set("trackId", ""), "trackId must be"},
        {"track that a query cannot carry", set("trackId", "ICE 1&x=2"), "trackId must be"},
        {"'~' would split the download", set("replayUsername", "a~b"),
         "replayUsername must not contain '~'"},
        {"'~' in a material", set("replayRimMaterialId", "~"),
         "replayRimMaterialId must not contain '~'"},
        {"name too long", set("replayUsername", std::string(129, 'x')),
         "replayUsername is too long"},
        {"destroyed flag in lower case", set("replayGetsDestroyed", "true"),
         "replayGetsDestroyed must be True or False"},
        {"time that is not a number", set("replayTime", "soon"),
         "replayTime must be empty or a decimal number"},
        {"time that is not finite", set("replayTime", "inf"),
         "replayTime must be empty or a decimal number"},
        {"bad Base64", set("replayRootPositions", "AAEAAAD/////!!!!"),
         "replayRootPositions is not replay array text"},
        {"array of another kind",
         set("replayRootPositions", Replay::ConvertArrayToString(std::vector<int>(n))),
         "replayRootPositions is not replay array text"},
        {"bool array where ints belong",
         set("replayBoostConditions", Replay::ConvertArrayToString(std::vector<bool>(n))),
         "replayBoostConditions is not replay array text"},
        {"rows of 4 where 3 belong", set("replayRootPositions", FloatArrayText(n, 4)),
         "replayRootPositions must be float[n, 3]"},
        {"rows of 3 where 4 belong", set("replayWheelXRotations", FloatArrayText(n, 3)),
         "replayWheelXRotations must be float[n, 4]"},
        {"three wheels",
         set("replayWheelPositions", Replay::ConvertArrayToString(FloatArray3D({n, 3, 3}))),
         "replayWheelPositions must be float[n, 4, 3]"},
        {"one sample short",
         set("replayBoostConditions", Replay::ConvertArrayToString(std::vector<int>(n - 1))),
         "replayBoostConditions has 19 samples, replayRootPositions has 20"},
        {"one sample more",
         set("replayJumpConditions", Replay::ConvertArrayToString(std::vector<bool>(n + 1))),
         "replayJumpConditions has 21 samples"},
        {"unknown boost condition",
         set("replayBoostConditions", Replay::ConvertArrayToString(std::vector<int>(n, 3))),
         "replayBoostConditions holds a condition other than 0, 1 or 2"},
        {"negative stream condition",
         set("replayStreamConditions", Replay::ConvertArrayToString(std::vector<int>(n, -1))),
         "replayStreamConditions holds a condition other than 0, 1 or 2"},
        {"position that is not a number",
         set("replayRootPositions", FloatArrayText(n, 3, std::nanf(""))),
         "replayRootPositions holds a value that is not finite"},
        {"infinite durability",
         set("replayDurabilityConditions",
             Replay::ConvertArrayToString(std::vector<float>(n, INFINITY))),
         "replayDurabilityConditions holds a value that is not finite"},
        {"no samples at all", set("replayRootPositions", FloatArrayText(0, 3)),
         "replayRootPositions holds no samples"},
        {"more samples than a race can hold",
         set("replayRootPositions", FloatArrayText(maxReplaySamples + 1, 3)),
         "replayRootPositions holds too many samples"},
        {"a drive of twenty minutes", set("replayRootPositions", FloatArrayText(59950, 3)),
         "replayRootPositions holds too many samples"},
        {"a name with a line break", set("replayUsername", "Frosty\nRacer"),
         "replayUsername must be UTF-8 without control characters"},
        {"a name with an escape", set("replayUsername", "\x1b[31mRed"),
         "replayUsername must be UTF-8 without control characters"},
        {"a name with a C1 control", set("replayUsername", "Frosty\xc2\x85"),
         "replayUsername must be UTF-8 without control characters"},
        {"a name in Latin-1", set("replayUsername", "Fr\xf6sty"),
         "replayUsername must be UTF-8 without control characters"},
        {"a name cut inside a character", set("replayUsername", "Racer\xe2\x82"),
         "replayUsername must be UTF-8 without control characters"},
        {"an overlong slash", set("replayUsername", "\xc0\xaf"),
         "replayUsername must be UTF-8 without control characters"},
        {"a surrogate", set("replayUsername", "\xed\xa0\x80"),
         "replayUsername must be UTF-8 without control characters"},
        {"a field given twice", [](FormFields& f) { f.push_back({"trackId", "ICE2"}); },
         "trackId given twice"},
    };
    for (const auto& c : cases) {
        // A new form for each case keeps the changes from adding up.
        FormFields fields = MakeChallengeFields({.samples = n});
        c.change(fields);
        // Cuts the message to the length of the expected start, so a row may leave out the end of
        // a long reason. A form that was wrongly taken yields "accepted" and fails the comparison.
        EXPECT_EQ(RejectionOf(fields).substr(0, c.reason.size()), c.reason) << c.what;
    }
}

TEST(ParseChallengeUpload, RejectsFormTextThatIsNotUrlEncoded) {
    std::string form = EncodeForm(MakeChallengeFields({.samples = 5}));
    // An escape needs two hex digits after the percent sign, and this one ends after the first.
    EXPECT_THROW(ParseChallengeUpload(form + "&replayUsername=%4"), BadRequest);
    // Unknown fields are ignored, so it is the missing '=' that must cause this refusal.
    EXPECT_THROW(ParseChallengeUpload(form + "&stray"), BadRequest);
}

TEST(FormatLoadResponse, LaysOutTheNineteenFieldsInTheClientsOrder) {
    FormFields fields = MakeChallengeFields({.samples = 5});
    // Changed from the default so that the flag's place in the layout is checked with "True".
    FieldValue(fields, "replayGetsDestroyed") = "True";
    ChallengeUpload upload = ParseChallengeUpload(EncodeForm(fields));
    // Splitting is unambiguous because the parser refuses '~' in names and materials. The 42
    // stands for the id given by the store, not the form's own challengeId of "1".
    std::vector<std::string> parts = SplitOnTilde(FormatLoadResponse(42, upload));
    // The form's 21 fields lose challengeId, trackId and the power group, which leaves 18; the id
    // in front makes 19. The client tells fields apart by position alone, so a swap would go
    // unnoticed there.
    const std::vector<std::string> expected = {
        "42",
        "3",
        "4",
        "2",
        "1",
        "Paint_Red",
        "Paint_White",
        "Rim_Chrome",
        FieldValue(fields, "replayRootPositions"),
        FieldValue(fields, "replayRootXRotations"),
        FieldValue(fields, "replayWheelPositions"),
        FieldValue(fields, "replayWheelXRotations"),
        FieldValue(fields, "replayDurabilityConditions"),
        FieldValue(fields, "replayBoostConditions"),
        FieldValue(fields, "replayStreamConditions"),
        FieldValue(fields, "replayJumpConditions"),
        FieldValue(fields, "replayTime"),
        "True",
        "Frosty Racer",
    };
    // Comparing whole vectors checks the number of fields as well as their order.
    EXPECT_EQ(parts, expected);
}

}  // namespace
}  // namespace server
