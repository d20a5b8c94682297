// Races the game records pass the server's plausibility check: the cart bot
// on every track, in the weakest and the strongest build, driving as it
// does and holding the boost as long as the fuel lasts, uploaded with the
// game's own form.
#include <gtest/gtest.h>

#include <string>

#include "challenge/SaveChallengeForm.h"
#include "server/ChallengeUpload.h"
#include "server/DrivePlausibility.h"
#include "tests/replay/playback/BotRace.h"

namespace {

class RecordedDrivePlausibility : public RaceFixture {};

TEST_F(RecordedDrivePlausibility, EveryBotRaceOnEveryTrackAtLowAndTopLevelsPasses) {
    int races = 0;
    for (const auto& track : catalogue().tracks) {
        for (int level : {0, 8}) {
            for (bool boostWhileFuelLasts : {false, true}) {
                SCOPED_TRACE(track->TrackID + " at level " + std::to_string(level) +
                             (boostWhileFuelLasts ? ", boosting while fuel lasts" : ""));
                const auto replay = DriveWithTheBot(*this, track->TrackID, 200,
                                                    {.partLevel = level}, boostWhileFuelLasts);
                ASSERT_TRUE(replay);
                const Controller::PlayerChallenge race("1", track->TrackID, "CartBot", *replay);
                const int group = Controller::GameManager::GetVehiclePowerGroup(
                    gameManager().GetVehiclePower(*replay->configuration));
                const std::string form = Controller::BuildSaveChallengeForm(race, group).Encode();
                try {
                    server::CheckPlausibleDrive(server::ParseChallengeUpload(form));
                } catch (const std::exception& refused) {
                    ADD_FAILURE() << "refused: " << refused.what();
                }
                ++races;
            }
        }
    }
    EXPECT_EQ(races, 18 * 4);
}

}  // namespace
