#pragma once

#include <optional>
#include <string>

#include "cart/CartBot.h"
#include "replay/Replay.h"
#include "tests/support/game/RaceFixture.h"

// Races `trackId` alone with the cart bot at the wheel until the recording
// has ended (3 s past the line, at once after an explosion, or after the
// time limit): the way a player's recorded race comes about. The replay the
// race uploads; none if the race has not ended within `maxSeconds`. With
// `boostWhileFuelLasts` the bot holds the boost whatever the speed, as a
// player may.
inline std::optional<Replay> DriveWithTheBot(TestRace& race, const std::string& trackId,
                                             double maxSeconds = 200, RaceEntry entry = {},
                                             bool boostWhileFuelLasts = false) {
    race.gameManager().SetIsChallengingBoss(false);
    race.SetUpRace(trackId, std::move(entry));
    auto& bot = race.gameManager().GetRacingCartRoot()->AddComponent<Controller::CartBot>();
    if (boostWhileFuelLasts) bot.boostBelowSpeedShare = 100;
    race.PressStart();
    const Controller::ReplayController& replay = race.replay();
    for (double t = 0; t < maxSeconds; t += 0.5) {
        race.RunFor(0.5);
        if (!replay.IsRecording() && replay.GetReplay()) return replay.GetReplay();
    }
    return std::nullopt;
}
