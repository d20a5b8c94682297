/*
 * Records a three-step drive into a Replay, reads it back and checks what the round trip keeps and
 * what it changes. Samples go in as vectors, are held as ArrayText strings and come out as float
 * arrays or vectors; on the way in, positions move by xOffset along x. RecordedDrive supplies both
 * the expected values and a valid Replay to rebuild, spoil or wrap. The ReplayArrays tests read
 * the same strings through a table of fields, and the PlayerChallenge tests put a Replay into its
 * wrapper.
 */
#include <gtest/gtest.h>

#include <memory>

#include "replay/PlayerChallenge.h"
#include "replay/Replay.h"
#include "replay/ReplayArrays.h"

namespace {

using engine::Vector3;

// Three physics steps of a drive in the player's lane (x = 0, with a wobble).
struct RecordedDrive {
    std::vector<Vector3> rootPositions = {
        {0.0f, 1.5f, 10.0f}, {0.1f, 1.6f, 10.4f}, {-0.25f, 1.7f, 10.9f}};
    std::vector<Vector3> rootRotations = {
        {5.0f, 0.0f, 0.0f}, {7.5f, 0.5f, -1.0f}, {10.0f, 1.0f, -2.0f}};
    std::vector<Replay::WheelPositionSample> wheelPositions = {
        {{{0.9f, 1.0f, 11.2f}, {-0.9f, 1.0f, 11.2f}, {0.9f, 1.0f, 8.8f}, {-0.9f, 1.0f, 8.8f}}},
        {{{1.0f, 1.1f, 11.6f}, {-0.8f, 1.1f, 11.6f}, {1.0f, 1.1f, 9.2f}, {-0.8f, 1.1f, 9.2f}}},
        {{{0.65f, 1.2f, 12.1f}, {-1.15f, 1.2f, 12.1f}, {0.65f, 1.2f, 9.7f}, {-1.15f, 1.2f, 9.7f}}},
    };
    std::vector<Replay::WheelXRotationSample> wheelXRotations = {
        {{0, 0, 0, 0}}, {{30, 31, 29, 30}}, {{60, 62, 58, 61}}};
    std::vector<float> durability = {100.0f, 100.0f, 87.5f};
    // boost and stream have the same type and stand side by side in the constructor, so swapping
    // them would compile. Their values differ in order, which makes a swap show.
    std::vector<int> boost = {0, 1, 2};
    std::vector<int> stream = {0, 2, 1};
    std::vector<bool> jumps = {false, true, false};
    float time = 42.25f;
    Controller::ConfigurationRef configuration =
        std::make_shared<Controller::Configuration>(3, 4, 2, 1, "red", "white", "chrome");

    // Each list has three entries, one per step, and the sample-count check further down relies on
    // that. The Replay holds encoded texts and shares the configuration, so it can outlive the
    // drive, as in RecordedDrive().Record().
    Replay Record() const {
        return Replay(rootPositions, rootRotations, wheelPositions, wheelXRotations, durability,
                      boost, stream, time, jumps, true, configuration);
    }
};

TEST(Replay, DecodedPositionsOfARecordedDriveLieEightToTheLeft) {
    RecordedDrive drive;
    Replay replay = drive.Record();

    FloatArray2D root = replay.GetRootPositions();
    ASSERT_EQ(root.lengths, (std::array<int, 2>{3, 3}));
    for (int i = 0; i < 3; ++i) {
        // The comparison is exact, so the Replay must round the subtraction just as this line
        // does: sample 1 expects 0.1f - 8.0f, and sample 2 turns -0.25f into -8.25f.
        EXPECT_EQ(root.At(i, 0), drive.rootPositions[i].x - 8.0f);
        EXPECT_EQ(root.At(i, 1), drive.rootPositions[i].y);
        EXPECT_EQ(root.At(i, 2), drive.rootPositions[i].z);
    }
    FloatArray3D wheels = replay.GetWheelPositions();
    ASSERT_EQ(wheels.lengths, (std::array<int, 3>{3, 4, 3}));
    for (int i = 0; i < 3; ++i) {
        for (int w = 0; w < 4; ++w) {
            EXPECT_EQ(wheels.At(i, w, 0), drive.wheelPositions[i][w].x - 8.0f);
            EXPECT_EQ(wheels.At(i, w, 1), drive.wheelPositions[i][w].y);
            EXPECT_EQ(wheels.At(i, w, 2), drive.wheelPositions[i][w].z);
        }
    }
}

TEST(Replay, RotationsAndConditionsOfARecordedDriveComeBackUnchanged) {
    RecordedDrive drive;
    Replay replay = drive.Record();

    FloatArray2D rotations = replay.GetRootRotations();
    FloatArray2D wheelAngles = replay.GetWheelXRotations();
    ASSERT_EQ(rotations.lengths, (std::array<int, 2>{3, 3}));
    ASSERT_EQ(wheelAngles.lengths, (std::array<int, 2>{3, 4}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rotations.At(i, 0), drive.rootRotations[i].x);
        EXPECT_EQ(rotations.At(i, 1), drive.rootRotations[i].y);
        EXPECT_EQ(rotations.At(i, 2), drive.rootRotations[i].z);
        for (int w = 0; w < 4; ++w) EXPECT_EQ(wheelAngles.At(i, w), drive.wheelXRotations[i][w]);
    }
    EXPECT_EQ(replay.GetDurabilityConditions(), drive.durability);
    EXPECT_EQ(replay.GetBoostConditions(), drive.boost);
    EXPECT_EQ(replay.GetStreamConditions(), drive.stream);
    EXPECT_EQ(replay.GetJumpConditions(), drive.jumps);
    EXPECT_EQ(replay.GetTime(), drive.time);
    EXPECT_TRUE(replay.GetsDestroyed());
    EXPECT_EQ(replay.GetConfiguration(), drive.configuration)
        << "the recorder's own object, not a copy";
    EXPECT_EQ(replay.xOffset, -8);
}

TEST(Replay, RebuildingFromDecodedArraysGivesTheSameTexts) {
    Replay recorded = RecordedDrive().Record();
    // A separate object with the same content. Shared pointers compare by address, so the check
    // below tells whether the rebuilt Replay holds the pointer it was given.
    auto downloaded = std::make_shared<Controller::Configuration>(*recorded.configuration);

    // This constructor takes the arrays as the getters return them, with the offset already in x.
    // Adding it again would move a recorded x = 0 to -16 and change the text.
    Replay rebuilt(recorded.GetRootPositions(), recorded.GetRootRotations(),
                   recorded.GetWheelPositions(), recorded.GetWheelXRotations(),
                   recorded.GetDurabilityConditions(), recorded.GetBoostConditions(),
                   recorded.GetStreamConditions(), recorded.GetTime(), recorded.GetJumpConditions(),
                   recorded.GetsDestroyed(), downloaded);

    EXPECT_EQ(rebuilt.rootPositions, recorded.rootPositions) << "no second offset";
    EXPECT_EQ(rebuilt.rootRotations, recorded.rootRotations);
    EXPECT_EQ(rebuilt.wheelPositions, recorded.wheelPositions) << "no second offset";
    EXPECT_EQ(rebuilt.wheelXRotations, recorded.wheelXRotations);
    EXPECT_EQ(rebuilt.durabilityConditions, recorded.durabilityConditions);
    EXPECT_EQ(rebuilt.boostConditions, recorded.boostConditions);
    EXPECT_EQ(rebuilt.streamConditions, recorded.streamConditions);
    EXPECT_EQ(rebuilt.jumpConditions, recorded.jumpConditions);
    EXPECT_EQ(rebuilt.time, recorded.time);
    EXPECT_TRUE(rebuilt.getsDestroyed);
    EXPECT_EQ(rebuilt.configuration, downloaded);
    EXPECT_EQ(rebuilt.xOffset, -8);
}

TEST(Replay, EmptySampleListsGiveArraysWithNoSamples) {
    // The bare {} arguments name no type; the third one spells its type out and so picks the
    // constructor for recorded samples.
    Replay replay({}, {}, std::vector<Replay::WheelPositionSample>{}, {}, {}, {}, {}, 0.0f, {},
                  false, nullptr);

    // The width of a sample survives without samples: 3 axes or 4 wheels stay in the lengths.
    EXPECT_EQ(replay.GetRootPositions().lengths, (std::array<int, 2>{0, 3}));
    EXPECT_EQ(replay.GetRootRotations().lengths, (std::array<int, 2>{0, 3}));
    EXPECT_EQ(replay.GetWheelXRotations().lengths, (std::array<int, 2>{0, 4}));
    EXPECT_EQ(replay.wheelPositions, "AAEAAAD/////AQAAAAAAAAAHAQAAAAIDAAAAAAAAAAQAAAADAAAAAAsL");
    EXPECT_TRUE(replay.GetDurabilityConditions().empty());
    EXPECT_TRUE(replay.GetBoostConditions().empty());
    EXPECT_TRUE(replay.GetStreamConditions().empty());
    EXPECT_TRUE(replay.GetJumpConditions().empty());
}

TEST(Replay, PositionsMoveByTheCurrentOffset) {
    Replay replay;
    // Has to come before SetRootPositions, which adds the offset while encoding; with the initial
    // -8, x = 2 would come back as -6.
    replay.xOffset = 0;
    replay.SetRootPositions({{2.0f, 3.0f, 4.0f}});
    EXPECT_EQ(replay.GetRootPositions(), FloatArray2D({1, 3}, {2.0f, 3.0f, 4.0f}));
}

TEST(Replay, ANewReplayIsEmptyWithTheLaneOffset) {
    Replay replay;
    EXPECT_EQ(replay.xOffset, -8);
    EXPECT_EQ(replay.time, 0.0f);
    EXPECT_FALSE(replay.getsDestroyed);
    EXPECT_EQ(replay.configuration, nullptr);
    EXPECT_TRUE(replay.rootPositions.empty());
    EXPECT_TRUE(replay.jumpConditions.empty());
    // A new Replay has empty strings, not encoded empty arrays, so this getter throws until its
    // field is set. An empty list that was recorded, as in the test above, decodes to zero
    // samples.
    EXPECT_THROW(replay.GetJumpConditions(), ReplayFormatError) << "an empty text holds no array";
}

TEST(Replay, AFailedDecodeLeavesTheReplayAsItWas) {
    Replay replay = RecordedDrive().Record();
    // This text is valid Base64 and a complete stream, so only the element type can give it away;
    // the next one already fails as Base64.
    replay.boostConditions = replay.jumpConditions;  // a bool[] where an int[] belongs
    replay.wheelPositions = "not Base64!";
    const Replay before = replay;

    EXPECT_THROW(replay.GetBoostConditions(), ReplayFormatError);
    EXPECT_THROW(replay.GetWheelPositions(), ReplayFormatError);
    EXPECT_EQ(replay, before);
    EXPECT_EQ(replay.GetStreamConditions(), RecordedDrive().stream)
        << "the other arrays still decode";
}

// The table of arrays is what files, forms, the server and the playback
// read: each row must name the kind and sample shape the replay really stores.
TEST(ReplayArrays, EveryArrayOfARecordedDriveDecodesByItsRowWithOneSampleCount) {
    const Replay replay = RecordedDrive().Record();
    for (const ReplayArrayField& field : kReplayArrays) {
        // field.text points to a string member of Replay, so the loop reaches each text through
        // its row. A row of the wrong kind throws here, and one with the wrong width fails the
        // shape check below.
        ReplayArray array = DecodeReplayArray(field, replay.*field.text);
        EXPECT_TRUE(HasSampleShape(field, array))
            << field.element << " is not " << ShapeText(field);
        EXPECT_EQ(SampleCountOf(array), 3) << field.element;
    }
    EXPECT_EQ(ShapeText(ReplayArrayOf(&Replay::wheelPositions)), "float[n, 4, 3]");
    EXPECT_EQ(ShapeText(ReplayArrayOf(&Replay::jumpConditions)), "bool[n]");
}

TEST(ReplayArrays, ASampleOfTheWrongWidthHasNotTheRowsShape) {
    const ReplayArrayField& wheels = ReplayArrayOf(&Replay::wheelPositions);
    EXPECT_FALSE(HasSampleShape(wheels, FloatArray3D({2, 3, 3})));  // three wheels
    // 2 * 12 values are as many as {2, 4, 3} holds, so the rank has to be compared, not just the
    // number of values.
    EXPECT_FALSE(HasSampleShape(wheels, FloatArray2D({2, 12})));    // another rank
    // The first length is the sample count and may be 0; only the later lengths are fixed by the
    // row.
    EXPECT_TRUE(HasSampleShape(wheels, FloatArray3D({0, 4, 3})));
}

TEST(PlayerChallenge, ANewChallengeHasTheDefaultRacerAndNoReplay) {
    Controller::PlayerChallenge challenge;
    EXPECT_EQ(challenge.challengeId, "");
    EXPECT_EQ(challenge.trackID, "");
    EXPECT_EQ(challenge.playerUsername, "DefaultRacer");
    EXPECT_FALSE(challenge.replay.has_value());
}

TEST(PlayerChallenge, WrapsAReplayWithItsIdTrackAndDriver) {
    Replay replay = RecordedDrive().Record();
    Controller::PlayerChallenge challenge("1", "ICE_2", "Nova", replay);
    EXPECT_EQ(challenge.challengeId, "1");
    EXPECT_EQ(challenge.trackID, "ICE_2");
    EXPECT_EQ(challenge.playerUsername, "Nova");
    // ASSERT stops the test before the next line, since dereferencing an empty optional is
    // undefined.
    ASSERT_TRUE(challenge.replay.has_value());
    EXPECT_EQ(*challenge.replay, replay);
}

}  // namespace
