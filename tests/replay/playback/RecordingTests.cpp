/*
 * Steps a cart through fixed physics steps and checks what the recorder keeps of them. A test
 * starts a recording, sets the cart's state before each Steps call, ends through the EndRecording
 * coroutine and reads the arrays of the finished Replay. FinishWrecked gets the replay at once,
 * while an intact cart needs three more seconds of steps first. State must be set before the step
 * that is to sample it, as a later change shows up only in the next sample.
 */
#include <gtest/gtest.h>

#include "tests/replay/playback/PlaybackFixture.h"

namespace {

class Recording : public PlaybackFixture {
  protected:
    // Puts the player's cart and tires where sample i of a straight drive
    // has them, before the next physics step samples them.
    void PlaceCart(int i) {
        // One unit of z per sample lets a test read a sample's index back from its position.
        const float z = static_cast<float>(i);
        playerRoot->transform().SetPosition({0, 1, z});
        playerRoot->transform().SetLocalEulerAngles({10, 0, 0});
        for (int w = 0; w < 4; ++w) {
            // Odd wheels go to the right and even ones to the left, 0 and 1 ahead and 2 and 3
            // behind: in sample 4, wheel 2 sits at x -0.8, z 3.
            playerTires[w]->transform().SetPosition(
                {w % 2 ? 0.8f : -0.8f, 0.5f, z + (w < 2 ? 1 : -1)});
            // The angles 0, 30, 60 and 90 differ per wheel, so wheels recorded in the wrong order
            // would show.
            playerTires[w]->transform().SetEulerAngles({static_cast<float>(30 * w), 0, 0});
        }
    }
    // Ends the recording at once, as for an exploded cart.
    const Replay& FinishWrecked() {
        // Set before the coroutine starts, since an intact cart would go on recording past the
        // finish.
        cart().isDestroyed = true;
        replay().StartRoutine(replay().EndRecording());
        // Needs a recording that was started: without one there is no replay to dereference.
        return *replay().GetReplay();
    }
};

TEST_F(Recording, TakesOneSamplePerPhysicsStepMovedIntoTheChallengersLane) {
    replay().StartRecording();
    for (int i = 0; i < 5; ++i) {
        PlaceCart(i);
        cart().currentDurability = 6000.0f - 100 * static_cast<float>(i);
        Steps(1);
    }
    // The race time is set only after the last sample, so the replay has to read it no earlier
    // than the end of the recording.
    timer().elapsedTime = 42.5f;
    const Replay& r = FinishWrecked();

    const FloatArray2D root = r.GetRootPositions();
    ASSERT_EQ(root.lengths[0], 5);
    for (int i = 0; i < 5; ++i) {
        // PlaceCart drives at x 0, so -8 is the shift into the other lane.
        EXPECT_FLOAT_EQ(root.At(i, 0), -8) << i;
        EXPECT_FLOAT_EQ(root.At(i, 1), 1) << i;
        EXPECT_NEAR(root.At(i, 2), static_cast<float>(i), 1e-5f) << i;
    }
    EXPECT_NEAR(r.GetRootRotations().At(3, 0), 10, 1e-3f);
    const FloatArray3D wheels = r.GetWheelPositions();
    // Wheels take the same shift as the root: wheel 1 goes from 0.8 to -7.2.
    EXPECT_FLOAT_EQ(wheels.At(2, 1, 0), 0.8f - 8);
    EXPECT_NEAR(wheels.At(2, 3, 2), 1, 1e-5f);  // back-right of sample 2 at z = 2 - 1
    EXPECT_NEAR(r.GetWheelXRotations().At(4, 2), 60, 1e-3f);
    EXPECT_EQ(r.GetDurabilityConditions(), (std::vector<float>{6000, 5900, 5800, 5700, 5600}));
    EXPECT_FLOAT_EQ(r.time, 42.5f);
    EXPECT_TRUE(r.getsDestroyed);
    // The profile's own configuration, not a copy.
    EXPECT_EQ(r.configuration, gameManager().player->configuration);
}

TEST_F(Recording, BoostSamplesTellAnExactlyEmptyTankFromBoostingAndIdling) {
    struct Case {
        float fuel;
        bool boosting;
        int recorded;
    } cases[] = {
        {0, false, 2},     // empty
        {0, true, 2},      // empty wins over a held boost
        {-0.5f, true, 1},  // a burn left the tank just below 0: not exactly empty
        {-0.5f, false, 0}, {300, true, 1}, {300, false, 0},
    };
    replay().StartRecording();
    for (const Case& c : cases) {
        cart().fuelLevel = c.fuel;
        cart().isBoosting = c.boosting;
        Steps(1);
    }
    const std::vector<int> boost = FinishWrecked().GetBoostConditions();
    // The loop below indexes cases by sample, so the counts must agree first.
    ASSERT_EQ(boost.size(), std::size(cases));
    for (size_t i = 0; i < boost.size(); ++i) {
        EXPECT_EQ(boost[i], cases[i].recorded)
            << cases[i].fuel << (cases[i].boosting ? " boosting" : "");
    }
}

TEST_F(Recording, AJumpIsRecordedInExactlyOneSampleAndTheCartsFlagCleared) {
    replay().StartRecording();
    Steps(2);
    // Raised after two samples, the flag belongs to the third, index 2.
    cart().isJumpingForRecording = true;
    Steps(3);
    EXPECT_FALSE(cart().isJumpingForRecording);
    EXPECT_EQ(FinishWrecked().GetJumpConditions(),
              (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(Recording, StreamSamplesCopyTheCartsAirstreamCondition) {
    replay().StartRecording();
    for (int condition : {0, 1, 2}) {
        cart().streamCondition = condition;
        Steps(1);
    }
    EXPECT_EQ(FinishWrecked().GetStreamConditions(), (std::vector<int>{0, 1, 2}));
}

TEST_F(Recording, AnIntactCartRecordsThreeMoreSecondsPastTheFinish) {
    replay().StartRecording();
    Steps(10);
    replay().StartRoutine(replay().EndRecording());

    // 2.9 s stays short of the three seconds and the further 0.2 s passes them, with 0.1 s on
    // either side for rounding to whole steps.
    Steps(static_cast<int>(2.9f / kStep));
    EXPECT_TRUE(replay().IsRecording());
    EXPECT_FALSE(replay().GetReplay());

    Steps(static_cast<int>(0.2f / kStep));
    EXPECT_FALSE(replay().IsRecording());
    ASSERT_TRUE(replay().GetReplay());
    // Each step adds one jump sample, so the array's size counts the steps recorded; one sample of
    // slack covers the boundary.
    EXPECT_NEAR(static_cast<float>(replay().GetReplay()->GetJumpConditions().size()),
                10 + 3 / kStep, 1);
}

TEST_F(Recording, EndingWithoutARecordingDoesNothing) {
    replay().StartRoutine(replay().EndRecording());
    // Stepping on would also reveal a replay that turned up late.
    Steps(200);
    EXPECT_FALSE(replay().GetReplay());
}

TEST_F(Recording, ABossRaceRecordsNothingAndDropsTheLastRacesReplay) {
    replay().StartRecording();
    Steps(3);
    FinishWrecked();
    // There must be a replay here, or its absence at the end would prove nothing.
    ASSERT_TRUE(replay().GetReplay());

    gameManager().IsChallengingBoss = true;
    replay().StartRecording();
    Steps(3);
    replay().StartRoutine(replay().EndRecording());

    EXPECT_FALSE(replay().IsRecording());
    EXPECT_FALSE(replay().GetReplay());
}

TEST_F(Recording, ARecordedDriveReplaysInTheChallengersLane) {
    replay().StartRecording();
    for (int i = 0; i < 12; ++i) {
        PlaceCart(i);
        Steps(1);
    }
    const Replay recorded = FinishWrecked();

    Play(recorded);
    // Sample i lies at z = i, so z 5 after six steps means the first step shows sample 0.
    Steps(6);

    EXPECT_NEAR(ChallengerRootPosition().x, -8, 1e-4f);
    EXPECT_NEAR(ChallengerRootPosition().z, 5, 1e-4f);
}

}  // namespace
