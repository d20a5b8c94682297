/*
 * Turns a challenge record into the upload form by adding its fields in a fixed sequence. Failed
 * checks throw before the form is returned, so a caller gets a complete form or an exception,
 * never part of one.
 */
#include "challenge/SaveChallengeForm.h"

#include <stdexcept>
#include <string>

#include "challenge/NumberText.h"
#include "replay/ReplayArrays.h"

namespace Controller {

engine::Form BuildSaveChallengeForm(const PlayerChallenge& playerChallenge, int vehiclePowerGroup,
                                    bool sendsUsername) {
    if (!playerChallenge.replay) throw std::invalid_argument("the challenge has no replay");
    const Replay& replay = *playerChallenge.replay;
    // A replay without a configuration is sent with the values of a default-constructed one, not
    // refused.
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
    // An unset material goes out as an empty string, so the field is present either way.
    form.Add("replayMainBodyMaterialId", configuration.MainBodyMaterialId.value_or(""));
    form.Add("replaySecondaryBodyMaterialId", configuration.SecondaryBodyMaterialId.value_or(""));
    form.Add("replayRimMaterialId", configuration.RimMaterialId.value_or(""));
    // The decoders accept only the one canonical text of an array, so a text
    // that decodes is sent as it is: encoding it again would give the same bytes.
    for (const ReplayArrayField& array : kReplayArrays) {
        const std::string& text = replay.*array.text;
        // The decoded result is dropped; the call matters for the exception it throws on a bad
        // text, before that text enters the form.
        DecodeReplayArray(array, text);
        form.Add(std::string(array.formField), text);
    }
    form.Add("replayTime", NumberText::FormatSingle(replay.GetTime()));
    form.Add("replayGetsDestroyed", replay.GetsDestroyed() ? "True" : "False");
    if (sendsUsername) form.Add("replayUsername", playerChallenge.playerUsername);
    return form;
}

}  // namespace Controller
