/*
 * Adds "playback", which reports the state of recording and of the challenger's replay, and
 * "save-replay", which stores the recorded run as a planet's boss challenge. Both reach the
 * ReplayController through the scene flow, so they work only once the racing scene has loaded.
 * Saving joins the recording with the track and username held by the game manager.
 */
#include "app/driver/Driver.h"
#include "content/scenes/SceneFlow.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SaveSystem.h"
#include "engine/DataFolder.h"
#include "replay/playback/ReplayController.h"

namespace app {

namespace {
Controller::ReplayController& RequireReplayController(Driver& d) {
    auto* replay = content::SceneFlow::Of(d.engine()).replayController;
    if (!replay) throw CommandError("the racing scene has not loaded");
    return *replay;
}

nlohmann::json Vec(engine::Vector3 v) { return {v.x, v.y, v.z}; }

nlohmann::json DescribePlayback(Controller::ReplayController& replay) {
    // The challenger's cart may be absent. Its position is then null, while the velocity and speed
    // are still asked of the controller.
    engine::GameObject* challenger = replay.challenger_cart_root.get();
    const auto& recorded = replay.GetReplay();
    return {{"isRecording", replay.IsRecording()},
            {"isPlaying", replay.IsPlaying()},
            {"currentFrame", replay.CurrentFrame()},
            {"challengerSamples", replay.challengerJumpConditions.size()},
            {"challengerPosition",
             challenger ? Vec(challenger->transform().position()) : nlohmann::json(nullptr)},
            {"challengerVelocity", Vec(replay.GetCurrentChallengerVelocity())},
            {"challengerSpeed", replay.GetCurrentSpeed()},
            {"destroyedZ", replay.GetDestroyedZPosition()},
            {"recordedSamples", replay.recordingJumpConditions.size()},
            {"hasReplay", recorded.has_value()}};
}
}  // namespace

void AddPlaybackCommands(Driver& d) {
    d.Add("playback", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "playback");
        return DescribePlayback(RequireReplayController(d));
    });
    d.Add("save-replay", [&d](const CommandArgs& a) {
        a.ExpectCount(1, "save-replay PLANET");
        const std::string& planetId = a.words[0];
        // The id becomes part of a file name, so one that has no planet slot is refused before
        // anything is written.
        if (!Controller::PlanetSlot(planetId)) throw CommandError("no planet \"" + planetId + "\"");
        const auto& recorded = RequireReplayController(d).GetReplay();
        // The recording is optional and is dereferenced below, so saving stops here if there is
        // none.
        if (!recorded) throw CommandError("no replay recorded");
        Controller::GameManager& gm = RequireGameManager(d);
        const Controller::PlayerChallenge challenge("1", gm.currentTrackId, gm.player->username,
                                                    *recorded);
        Controller::SaveSystem::SaveBossChallenge(challenge, planetId);
        // The path is put together here for the answer, not taken from the save call, so it must
        // stay in step with where SaveSystem writes. For planet "P" the file name is
        // "PBossChallengeData.xml".
        const auto path =
            engine::DataFolder::Path() / "BossChallenges" / (planetId + "BossChallengeData.xml");
        return nlohmann::json{{"path", path.string()},
                              {"samples", recorded->GetJumpConditions().size()}};
    });
}

}  // namespace app
