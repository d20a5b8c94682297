#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/GameHost.h"
#include "cart/CartBot.h"
#include "challenge/Networking.h"
#include "content/scenes/SceneFlow.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "race/TimerController.h"
#include "replay/Replay.h"
#include "replay/playback/ReplayController.h"

// The whole game, headless in this process, with the cart bot at the wheel
// of one race without a challenger: the way a player's recorded race comes
// about, for tests that need one.
class BotRace {
  public:
    explicit BotRace(const std::filesystem::path& dataFolder)
        : host_(app::GameHostSettings{.dataFolder = dataFolder, .echoLogToStderr = false}) {
        host_.Start();
        engine().Advance(1);
        if (!loader().isGameLoaded) throw std::runtime_error("the game did not load");
    }

    engine::Engine& engine() { return host_.engine(); }
    Controller::SceneLoader& loader() { return Controller::SceneLoader::Instance(engine()); }
    Controller::GameManager& gameManager() { return *loader().GAMEMANAGER; }

    // Races `trackId` until the recording has ended (3 s past the line, at
    // once after an explosion, or after the time limit); the replay the race
    // uploads. None if the race has not ended within `maxSeconds`.
    std::optional<Replay> Drive(const std::string& trackId, double maxSeconds = 200) {
        Controller::Networking::Instance(engine()).ResetNetworking();
        gameManager().SetCurrentTrackId(trackId);
        gameManager().SetIsChallengingBoss(false);
        loader().SetSceneActive("Racing");
        engine().Advance(2.1);  // the start button shows after 2 s
        gameManager().GetRacingCartRoot()->AddComponent<Controller::CartBot>();
        engine()
            .RequirePath("RacingCanvas/LoadingScreen/Background/StartRaceButton")
            .GetComponent<engine::Button>()
            ->Click();
        Controller::ReplayController& replay = *content::SceneFlow::Of(engine()).replayController;
        for (double t = 0; t < maxSeconds; t += 0.5) {
            engine().Advance(0.5);
            if (!replay.IsRecording() && replay.GetReplay()) return replay.GetReplay();
        }
        return std::nullopt;
    }

  private:
    app::GameHost host_;
};
