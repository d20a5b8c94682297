#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/StorageXml.h"
#include "engine/physics/Rigidbody.h"
#include "tests/replay/playback/PlaybackFixture.h"

namespace {

// A race on ICE1 driven by the cart bot, as the boss challenge files store it.
Controller::PlayerChallenge BotRaceOnIce1() {
    std::ifstream file(std::string(GRAVCART_TEST_DATA_DIR) + "/ICEBossChallengeData.xml",
                       std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return Controller::Xml::ReadPlayerChallenge(text.str());
}

using RecordedRace = PlaybackFixture;

TEST_F(RecordedRace, TheBotsRaceHoldsTheCountdownTheDriveAndThreeSecondsPastTheLine) {
    const Replay r = *BotRaceOnIce1().replay;
    const FloatArray2D root = r.GetRootPositions();
    const int n = root.lengths[0];
    // One sample per 0.02 s step; the clock starts at "GO", one step after the countdown.
    EXPECT_NEAR(n, (3 + r.time + 3) / kStep, 3);
    EXPECT_FALSE(r.getsDestroyed);
    for (int i = 0; i < n; ++i) ASSERT_FLOAT_EQ(root.At(i, 0), -8) << i;
    // Standing at the start line through the countdown.
    EXPECT_NEAR(root.At(140, 2), root.At(0, 2), 0.05f);
    // ICE1's finish line is at z = 835.02.
    EXPECT_GT(root.At(n - 1, 2), 835.02f);
    EXPECT_LT(root.At(n - 151, 2), 835.02f + 5);
}

TEST_F(RecordedRace, APlayersRecordedRacePlaysBackOneSamplePerStepInTheChallengersLane) {
    const Replay r = *BotRaceOnIce1().replay;
    const FloatArray2D root = r.GetRootPositions();
    const FloatArray3D wheels = r.GetWheelPositions();
    const int n = root.lengths[0];
    Play(r);

    for (int step = 1; replay().IsPlaying(); ++step) {
        Steps(1);
        const int shown = replay().CurrentFrame() - 1;
        ASSERT_EQ(shown, std::min(step - 1, n - 3)) << "step " << step;
        const engine::Vector3 at = ChallengerRootPosition();
        ASSERT_NEAR(at.x, -8, 1e-3f) << "step " << step;
        ASSERT_NEAR(at.y, root.At(shown, 1), 1e-3f) << "step " << step;
        ASSERT_NEAR(at.z, root.At(shown, 2), 1e-3f) << "step " << step;
        ASSERT_NEAR(challengerTires[3]->transform().position().z, wheels.At(shown, 3, 2), 1e-3f);
        if (replay().CurrentFrame() < 5) {
            ASSERT_EQ(replay().GetCurrentChallengerVelocity(), engine::Vector3{})
                << "step " << step;
        }
    }

    // The last two samples never show; the cart stops where sample n - 3 has it.
    EXPECT_EQ(replay().CurrentFrame(), n - 2);
    EXPECT_NEAR(ChallengerRootPosition().z, root.At(n - 3, 2), 1e-3f);
    EXPECT_TRUE(challengerRoot->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_NEAR(replay().GetDestroyedZPosition(), root.At(n - 1, 2), 1e-4f);
}

}  // namespace
