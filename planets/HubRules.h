#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Controller {

class Player;

// The hub's rules that follow from the profile alone, apart from the scene.

inline constexpr int kReputationCircles = 5;
// Reputation that fills half a circle; two halves fill one.
inline constexpr int kReputationPerHalfCircle = 100;
// Reputation at which the planet's boss introduces itself, and at which it
// can be challenged.
inline constexpr int kBossIntroductionReputation = 500;
inline constexpr int kBossChallengeReputation = 1000;
inline constexpr int kFinalBossRaces = 5;

enum class CircleFill { Empty, Half, Full };

// How the five circles show a reputation: circle k (from 1) is half full
// from 200k - 100 and full from 200k.
std::array<CircleFill, kReputationCircles> ReputationCircleFills(float reputation);

// The monologues a hub activation starts, each on its own condition; several
// can start at once.
struct DueMonologues {
    bool visitPlanet = false;    // the planet's introduction, on a first arrival
    bool introduceBoss = false;  // the boss's introduction
    bool unlockBoss = false;     // the boss's challenge
    bool operator==(const DueMonologues&) const = default;
};
DueMonologues MonologuesDue(float reputation, bool planetVisited, bool bossIntroduced,
                            bool bossLocked);

// What the boss confirmation asks: the cost as a plain number, never
// shortened to "k" or "m".
std::string BossChallengeText(const std::string& bossId, double wager);

// Whether the final boss series races from this planet's hub now: RING
// offers the introduction, then ICE, SAND, MOON, POISON and MARS hold one
// race each.
bool FinalBossRacesHere(std::string_view planetId, const Player& player);

}  // namespace Controller
