#include "challenge/SaveChallengeForm.h"

#include <stdexcept>
#include <string>

#include "challenge/NumberText.h"

namespace Controller {

engine::Form BuildSaveChallengeForm(const PlayerChallenge& playerChallenge, int vehiclePowerGroup) {
    if (!playerChallenge.replay) throw std::invalid_argument("the challenge has no replay");
    const Replay& replay = *playerChallenge.replay;
    const Configuration configuration =
        replay.configuration ? *replay.configuration : Configuration{};

    engine::Form form;
    form.Add("challengeId", "1");
    form.Add("trackId", playerChallenge.trackID);
    form.Add("replayBodyLevel", std::to_string(configuration.BodyLevel));
    form.Add("replayEngineLevel", std::to_string(configuration.EngineLevel));
    form.Add("replayTireLevel", std::to_string(configuration.TireLevel));
    form.Add("replayAfterburnerLevel", std::to_string(configuration.AfterBurnerLevel));
    form.Add("replayVehiclePowerGroup", std::to_string(vehiclePowerGroup));
    form.Add("replayMainBodyMaterialId", configuration.MainBodyMaterialId.value_or(""));
    form.Add("replaySecondaryBodyMaterialId", configuration.SecondaryBodyMaterialId.value_or(""));
    form.Add("replayRimMaterialId", configuration.RimMaterialId.value_or(""));
    form.Add("replayRootPositions", Replay::ConvertArrayToString(replay.GetRootPositions()));
    form.Add("replayRootXRotations", Replay::ConvertArrayToString(replay.GetRootRotations()));
    form.Add("replayWheelPositions", Replay::ConvertArrayToString(replay.GetWheelPositions()));
    form.Add("replayWheelXRotations", Replay::ConvertArrayToString(replay.GetWheelXRotations()));
    form.Add("replayDurabilityConditions",
             Replay::ConvertArrayToString(replay.GetDurabilityConditions()));
    form.Add("replayBoostConditions", Replay::ConvertArrayToString(replay.GetBoostConditions()));
    form.Add("replayStreamConditions", Replay::ConvertArrayToString(replay.GetStreamConditions()));
    form.Add("replayJumpConditions", Replay::ConvertArrayToString(replay.GetJumpConditions()));
    form.Add("replayTime", NumberText::FormatSingle(replay.GetTime()));
    form.Add("replayGetsDestroyed", replay.GetsDestroyed() ? "True" : "False");
    form.Add("replayUsername", playerChallenge.playerUsername);
    return form;
}

}  // namespace Controller
