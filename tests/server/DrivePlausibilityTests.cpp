// Drives no cart could have driven, refused with 422 and a reason; drives
// shaped like the game's pass. Races the game itself records are checked in
// tests/app/RecordedDrivePlausibilityTest.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "server/DrivePlausibility.h"
#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"

namespace server_test {
namespace {

using server::ChallengeUpload;
using server::CheckPlausibleDrive;
using server::ImplausibleDrive;
using server::ParseChallengeUpload;

// A finished race of 30 s.
constexpr int kSamples = 1500 + kCountdownAndRunOutSamples;

struct Drive {
    FormFields fields = MakeChallengeFields({.samples = kSamples});
    FloatArray2D roots =
        Replay::ConvertStringToTwoDimensionalFloatArray(FieldValue(fields, "replayRootPositions"));
    FloatArray3D wheels = Replay::ConvertStringToThreeDimensionalFloatArray(
        FieldValue(fields, "replayWheelPositions"));

    // Moves the root and every wheel of samples from `first` on by `dz` along z.
    void Shift(int first, float dz) {
        for (int i = first; i < kSamples; ++i) {
            roots.At(i, 2) += dz;
            for (int w = 0; w < 4; ++w) wheels.At(i, w, 2) += dz;
        }
    }
    // Every position's z times `factor`: the cart grows longer too.
    void Stretch(float factor) {
        for (int i = 0; i < kSamples; ++i) {
            roots.At(i, 2) *= factor;
            for (int w = 0; w < 4; ++w) wheels.At(i, w, 2) *= factor;
        }
    }
    // The whole cart carried `factor` times as far along z, keeping its shape.
    void SpeedUp(float factor) {
        for (int i = 0; i < kSamples; ++i) {
            const float dz = (factor - 1) * roots.At(i, 2);
            roots.At(i, 2) += dz;
            for (int w = 0; w < 4; ++w) wheels.At(i, w, 2) += dz;
        }
    }
    std::string Form() {
        FieldValue(fields, "replayRootPositions") = Replay::ConvertArrayToString(roots);
        FieldValue(fields, "replayWheelPositions") = Replay::ConvertArrayToString(wheels);
        return EncodeForm(fields);
    }
};

struct Case {
    const char* what;
    std::function<void(Drive&)> forge;
    const char* reason;  // part of the refusal; nullptr: the drive passes
};

const Case kCases[] = {
    {"a drive as the game records it", [](Drive&) {}, nullptr},
    {"a wreck, whose recording ends without the run-out",
     [](Drive& d) {
         FieldValue(d.fields, "replayTime") = "33";
         FieldValue(d.fields, "replayGetsDestroyed") = "True";
     },
     nullptr},
    {"a cart that explodes past the line, in its run-out",
     [](Drive& d) { FieldValue(d.fields, "replayGetsDestroyed") = "True"; }, nullptr},
    {"its time halved", [](Drive& d) { FieldValue(d.fields, "replayTime") = "15"; },
     "replayTime 15 s does not fit 1802 samples of 0.02 s"},
    {"a time a few steps short", [](Drive& d) { FieldValue(d.fields, "replayTime") = "30.2"; },
     "does not fit"},
    {"the run-out of a finished race cut off, unexploded",
     [](Drive& d) { FieldValue(d.fields, "replayTime") = "33"; }, "does not fit"},
    {"no time", [](Drive& d) { FieldValue(d.fields, "replayTime") = ""; }, "replayTime is missing"},
    {"a negative time", [](Drive& d) { FieldValue(d.fields, "replayTime") = "-1"; },
     "outside the race's 0 to 180 s"},
    {"a time past the limit", [](Drive& d) { FieldValue(d.fields, "replayTime") = "250"; },
     "outside the race's 0 to 180 s"},
    {"the cart carried four times as far", [](Drive& d) { d.SpeedUp(4); }, "faster than any cart"},
    {"positions stretched three times along the track", [](Drive& d) { d.Stretch(3); },
     "m from the cart"},
    {"a teleport of 50 m", [](Drive& d) { d.Shift(900, 50); }, "faster than any cart"},
    {"a start 100 m down the track", [](Drive& d) { d.Shift(0, 100); },
     "starts 100.0 m from the start line"},
    {"a wheel torn off the cart",
     [](Drive& d) {
         for (int i = 700; i < kSamples; ++i) d.wheels.At(i, 3, 1) += 4;
     },
     "wheel 3 is"},
};

TEST(DrivePlausibility, RefusesForgedDrivesWithTheirReasonAndPassesRealShapes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Drive drive;
        c.forge(drive);
        const ChallengeUpload upload = ParseChallengeUpload(drive.Form());
        if (!c.reason) {
            EXPECT_NO_THROW(CheckPlausibleDrive(upload));
            continue;
        }
        try {
            CheckPlausibleDrive(upload);
            ADD_FAILURE() << "passed";
        } catch (const ImplausibleDrive& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.reason), std::string::npos)
                << refused.what();
            EXPECT_EQ(std::string(refused.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(DrivePlausibility, TheServerAnswers422WithTheReasonAndStoresNothing) {
    ServerProcess server;
    Drive halved;
    FieldValue(halved.fields, "replayTime") = "15";
    HttpResult refused = PostForm(server.BaseUrl() + "/SaveChallenge.php", halved.Form());
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.body, "replayTime 15 s does not fit 1802 samples of 0.02 s");
    EXPECT_EQ(Get(server.BaseUrl() + "/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=3").status,
              404);

    Drive real;
    EXPECT_EQ(PostForm(server.BaseUrl() + "/SaveChallenge.php", real.Form()).status, 200);
}

}  // namespace
}  // namespace server_test
