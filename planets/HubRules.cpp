/*
 * Answers the hub's questions from plain values and the player's profile: how the reputation
 * circles look, which monologues are due, what the boss confirmation says and where the final
 * series races. The functions keep no state and do not call each other, so they can be used in any
 * order.
 */
#include "planets/HubRules.h"

#include <cmath>
#include <sstream>

#include "core/Player.h"

namespace Controller {

std::array<CircleFill, kReputationCircles> ReputationCircleFills(float reputation) {
    std::array<CircleFill, kReputationCircles> fills{};
    for (int k = 1; k <= kReputationCircles; ++k) {
        // At a reputation of 350, circle 1 (full at 200) is full, circle 2 (half from 300, full at
        // 400) is half and the rest keep their initial Empty.
        const float full = static_cast<float>(2 * k * kReputationPerHalfCircle);
        if (reputation >= full)
            fills[k - 1] = CircleFill::Full;
        else if (reputation >= full - kReputationPerHalfCircle)
            fills[k - 1] = CircleFill::Half;
    }
    return fills;
}

DueMonologues MonologuesDue(float reputation, bool planetVisited, bool bossIntroduced,
                            bool bossLocked) {
    // The conditions are independent: at 1200 with the boss neither introduced nor unlocked, both
    // boss monologues are due.
    return {.visitPlanet = reputation == 0 && !planetVisited,
            .introduceBoss = reputation >= kBossIntroductionReputation && !bossIntroduced,
            .unlockBoss = reputation >= kBossChallengeReputation && bossLocked};
}

std::string BossChallengeText(const std::string& bossId, double wager) {
    std::ostringstream cost;
    // Whole amounts go through an integer because a stream would print the double 2500000 as
    // 2.5e+06. The bound keeps the cast within range.
    if (std::floor(wager) == wager && std::abs(wager) < 1e15)
        cost << static_cast<long long>(wager);
    else
        cost << wager;
    return "CHALLENGING " + bossId + " WILL COST " + cost.str() + " CRYPTOCOINS.";
}

bool FinalBossRacesHere(std::string_view planetId, const Player& player) {
    const int races = player.finalBossRacesCompleted;
    // RING and ICE both need zero completed races; the finished introduction moves the series from
    // the first to the second.
    if (planetId == "RING")
        return player.isChallengingFinalBoss && !player.hasCompletedFinalBossIntroduction &&
               races == 0 && !player.hasDefeatedFinalBoss;
    if (planetId == "ICE")
        return player.isChallengingFinalBoss && races == 0 &&
               player.hasCompletedFinalBossIntroduction;
    constexpr std::string_view kLaterRaces[] = {"SAND", "MOON", "POISON", "MARS"};
    // SAND needs 1 completed race, MOON 2, POISON 3 and MARS 4; at 5 no planet matches.
    for (int i = 0; i < 4; ++i)
        if (planetId == kLaterRaces[i]) return player.isChallengingFinalBoss && races == i + 1;
    return false;
}

}  // namespace Controller
