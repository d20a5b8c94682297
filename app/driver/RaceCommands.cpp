/*
 * Adds the driver commands that set up a race and report on it as JSON. The start-race command
 * puts the track, wager and optional challenge into the game manager and the networking object,
 * then asks the scene loader for the Racing scene. Its answer names the track and challenge, not
 * the state of the race. That state comes from race and hud, which both go through RequireRacing
 * and so fail with a CommandError until the scene's controllers exist.
 */
#include <fstream>
#include <memory>
#include <sstream>

#include "app/driver/Driver.h"
#include "challenge/Networking.h"
#include "content/scenes/SceneFlow.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/StorageXml.h"
#include "race/RaceController.h"
#include "race/RaceHud.h"
#include "race/TimerController.h"
#include "replay/playback/ReplayController.h"

namespace app {

namespace {
// A challenge in the layout of the boss challenge files.
Controller::PlayerChallengeRef ReadChallengeFile(const std::string& path) {
    // Binary mode hands the parser the file's bytes with no newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw CommandError("cannot read \"" + path + "\"");
    std::stringstream text;
    text << file.rdbuf();
    try {
        // A parser exception is rethrown as a CommandError that names the file, so a bad file
        // fails in the same way as an unreadable one.
        return std::make_shared<Controller::PlayerChallenge>(
            Controller::Xml::ReadPlayerChallenge(text.str()));
    } catch (const std::exception& e) {
        throw CommandError("\"" + path + "\" is not a challenge: " + e.what());
    }
}

// Holds references into the loaded scene, so it is gathered anew for each command and not kept
// between them.
struct RacingControllers {
    Controller::RaceController& race;
    Controller::TimerController& timer;
    Controller::ReplayController& replay;
};

RacingControllers RequireRacing(Driver& d) {
    auto& flow = content::SceneFlow::Of(d.engine());
    if (!flow.raceController || !flow.replayController) {
        throw CommandError("the racing scene has not loaded");
    }
    return {*flow.raceController, *flow.raceController->timerController, *flow.replayController};
}

nlohmann::json Describe(const RacingControllers& c) {
    // Both stay null until the race has a shown result, so the answer has the same keys before and
    // after the finish.
    nlohmann::json condition = nullptr;
    nlohmann::json playerWin = nullptr;
    if (c.race.shownResult) {
        condition = c.race.shownResult->condition;
        playerWin = c.race.shownResult->playerWin;
    }
    return {{"isAwaitingStart", c.race.isAwaitingStart},
            {"isCountingDown", c.timer.isCountingDown},
            {"countDownTimer", c.timer.countDownTimer},
            {"isTiming", c.timer.isTiming},
            {"elapsedTime", c.timer.elapsedTime},
            {"awaitingOpponentResults", c.race.awaitingOpponentResults},
            {"forfeitedRace", c.race.forfeitedRace},
            {"overTimeLimit", c.race.overTimeLimit},
            {"playerSkippedWaiting", c.race.playerSkippedWaiting},
            {"isRecording", c.replay.isRecording},
            {"isPlaying", c.replay.isPlaying},
            {"currentFrame", c.replay.currentFrame},
            {"condition", condition},
            {"playerWin", playerWin}};
}
}  // namespace

void AddRaceCommands(Driver& d) {
    d.Add("start-race", [&d](const CommandArgs& a) {
        // The first word is the track and the second, if given, a challenge file.
        if (a.words.empty() || a.words.size() > 2) {
            throw CommandError("usage: start-race TRACK [CHALLENGE-FILE]");
        }
        Controller::GameManager& gm = RequireGameManager(d);
        auto& loader = Controller::SceneLoader::Instance(d.engine());
        if (!loader.isGameLoaded) throw CommandError("the game is still loading");
        const std::string& trackId = a.words[0];
        bool known = false;
        // The id must match a catalogue track exactly, letter case included.
        for (const auto& track : gm.tracks) known = known || track->TrackID == trackId;
        if (!known) throw CommandError("no track \"" + trackId + "\"");
        // The file is read before the track and wager change, so a bad file leaves both as they
        // were. Without a file, the challenge that the networking object already holds stays in
        // place.
        if (a.words.size() == 2) {
            Controller::Networking::Instance(d.engine())
                .SetChallenge(ReadChallengeFile(a.words[1]));
        }
        // Track and wager are set before the scene switch, so they are in place when Racing is
        // activated.
        gm.SetCurrentTrackId(trackId);
        gm.SetCurrentPlayerChallengeWager(0);
        loader.SetSceneActive("Racing");
        const auto& challenge = Controller::Networking::Instance(d.engine()).CurrentChallenge;
        return nlohmann::json{{"track", trackId},
                              {"challenge", challenge ? nlohmann::json(challenge->challengeId)
                                                      : nlohmann::json(nullptr)}};
    });
    d.Add("race", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "race");
        return Describe(RequireRacing(d));
    });
    d.Add("hud", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "hud");
        const auto& hud = RequireComponent<Controller::RaceHud>(RequireRacing(d).race.gameObject());
        // Progress, durability and the name anchor come from the RaceHud component, while speed,
        // name and the shown flags are read from the scene objects themselves.
        const engine::GameObject& objects =
            d.engine().RequirePath("RacingCanvas/UnpausedUI/RaceHud");
        const engine::GameObject& name = objects.RequireChild("ChallengerName");
        return nlohmann::json{
            {"playerProgress", hud.playerProgress},
            {"challengerProgress", hud.challengerProgress},
            {"challengerMarkerShown",
             objects.RequireChild("Progress/ChallengerMarker").activeSelf()},
            {"speed", RequireComponent<engine::Text>(objects.RequireChild("Speed/Value")).text},
            {"durability", hud.durabilityShare},
            {"challengerName",
             {{"shown", name.activeSelf()},
              {"text", RequireComponent<engine::Text>(name).text},
              {"anchor", {hud.nameAnchorX, hud.nameAnchorY}}}}};
    });
}

}  // namespace app
