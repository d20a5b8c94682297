#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "replay/PlayerChallenge.h"

namespace Controller {

class Player;
// Story dialogue; the records that tell the story define it.
struct Monologue;

using MonologueRef = std::shared_ptr<Monologue>;
using PlayerChallengeRef = std::shared_ptr<PlayerChallenge>;

// A paint or rim the garage sells for ribbons.
struct PurchasableMaterial {
    // Item id, same namespace as level names ("MainBodyStandard", ...).
    std::string MaterialId;
    // Name of the engine material whose look is copied onto the cart part.
    std::string Material;
    // Name of the swatch picture shown in the garage.
    std::string Sprite;
    // Price in ribbons.
    int Cost = 0;

    // Gives the material to the profile; a second unlock changes nothing.
    void UnlockPurchasableMaterial(Player& player) const;
    // Answers for `itemName`, not for this record's own id.
    static bool GetItemLockedStatus(const Player& player, std::string_view itemName);
};

struct Planet {
    // "ICE", "SAND", "MOON", "POISON", "MARS" or "RING".
    std::string planetId;
    // The boss's `Character::CharacterName`.
    std::string bossId;
    std::string planetName;
    std::string planetTerrain;
    // Gravity as the planet card shows it, e.g. "9.8 m/s²".
    std::string planetGravity;
    // Gravity in tenths of m/s²; the cart keeps only the whole part.
    int planetGravityTimesTenInt = 0;
    // Coins a boss challenge costs.
    double bossWagerAmount = 0;
    double bossRewardCoins = 0;
    int bossRewardRibbons = 0;
    int bossRewardReputation = 0;
    MonologueRef IntroductionMonologue;
    // Stored boss challenge; the races themselves take the boss's
    // `Character::Challenge`.
    PlayerChallengeRef BossChallenges;
    // Typical vehicle power of the planet's challengers.
    int avgVehiclePower = 0;

    const PlayerChallengeRef& GetBossChallenge() const { return BossChallenges; }
    void AddBossChallenge(PlayerChallengeRef challengeToAdd) {
        BossChallenges = std::move(challengeToAdd);
    }
};

struct Track {
    // Planet id followed by a number from 1 without gaps: "ICE1", "ICE2", ...
    std::string TrackID;
    // Name of the object template the race builds.
    std::string Template;
};

// A story character; every boss is one, and the guide "MIMO".
struct Character {
    // For a boss, the planet's `bossId`.
    std::string CharacterName;
    // At 500 reputation.
    MonologueRef Introduction;
    // At 1000 reputation; for "MIMO" the tutorial.
    MonologueRef ChallengeMessages;
    MonologueRef ChallengeStart;
    MonologueRef PlayerWin;
    // Consolations after lost boss races, picked by the attempt count.
    std::vector<MonologueRef> PlayerLossMonologues;
    // The boss's recorded race that the boss challenge runs against.
    PlayerChallengeRef Challenge;
};

// The final boss series: five races against XILO, one on each of the first
// five planets in slot order, best of five. Each list holds five entries,
// indexed by the race (0 to 4); the dialogues after a race use their last
// entry for the end of the series (three wins, or three losses).
struct FinalBossSeries {
    static constexpr int kRaces = 5;
    MonologueRef FinalBossIntroductionDialogue;
    // Told before each race.
    std::vector<MonologueRef> FinalBossDialogues;
    // The races themselves.
    std::vector<PlayerChallengeRef> FinalBossChallenges;
    std::vector<MonologueRef> FinalBossWinDialogues;
    std::vector<MonologueRef> FinalBossLossDialogues;
};

using PurchasableMaterialList = std::vector<std::shared_ptr<PurchasableMaterial>>;
using PlanetList = std::vector<std::shared_ptr<Planet>>;
using TrackList = std::vector<std::shared_ptr<Track>>;
using CharacterList = std::vector<std::shared_ptr<Character>>;

}  // namespace Controller
