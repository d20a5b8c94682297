#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/Configuration.h"

namespace Controller {

// The fixed planet order of every per-planet array, and of the catalogue.
inline constexpr std::array<std::string_view, 6> kPlanetIdsBySlot{"ICE",    "SAND", "MOON",
                                                                  "POISON", "MARS", "RING"};
using PlanetSlotValues = std::array<int, kPlanetIdsBySlot.size()>;

// The index of a planet id in that order; any other text has none.
std::optional<size_t> PlanetSlot(std::string_view planetId);

// The local player's profile, the one record the game writes to disk.
// Fields are public and in file order; the other scenes change coins,
// ribbons and flags in place. An "or none" array (the boss lists) does not
// exist until its first element arrives: none is not the same as empty.
class Player {
  public:
    std::string username = "defaultRacer";
    double coins = 100000;
    int ribbons = 750;
    // Owned level names and material ids, without duplicates, oldest first.
    std::vector<std::string> unlockedItems{
        "B11", "E11", "T11", "AB11", "MainBodyStandard", "SecondaryBodyStandard", "RimStandard"};
    std::optional<std::vector<std::string>> introducedBosses;
    std::optional<std::vector<std::string>> unlockedBosses;
    std::optional<std::vector<std::string>> defeatedBosses;
    // Lost boss races per planet slot.
    PlanetSlotValues bossAttemptCounts{};
    // May also hold the marker "FINAL" once the last boss is beaten.
    std::vector<std::string> unlockedPlanets{"ICE"};
    std::vector<std::string> visitedPlanets{"ICE"};
    PlanetSlotValues planetReputations{};
    // Start-up fills it with the first catalogue planet when it names none.
    std::optional<std::string> currentPlanetId;
    ConfigurationRef configuration = std::make_shared<Configuration>(
        0, 0, 0, 0, "MainBodyStandard", "SecondaryBodyStandard", "RimStandard");
    bool hasCompletedTutorial = false;
    bool isMusicMuted = false;
    bool isChallengingFinalBoss = false;
    // Races run in the final boss series, 0 to 5.
    int finalBossRacesCompleted = 0;
    int finalBossWins = 0;
    bool hasDefeatedFinalBoss = false;
    bool hasCompletedFinalBossIntroduction = false;

    Player() = default;

    const std::string& GetUserName() const { return username; }
    double GetCoins() const { return coins; }
    const ConfigurationRef& GetConfiguration() const { return configuration; }
    // Shares the given configuration; it is not copied.
    void SetConfiguration(ConfigurationRef newConfiguration) {
        configuration = std::move(newConfiguration);
    }

    // Owns an upgrade level or material; owning it twice changes nothing.
    void UnlockItem(const std::string& itemID);
    // Gives up an item (the garage selling a level). Every copy goes, so an
    // edited file that listed it twice cannot leave it owned; an item not
    // held changes nothing.
    void LockItem(const std::string& itemToRemoveId);
    void UnlockBoss(const std::string& bossID);
    void IntroduceBoss(const std::string& bossID);
    // Beating "XILO" always reopens the final boss series, even a second time.
    void DefeatBoss(const std::string& bossID);
    void UnlockPlanet(const std::string& planetID);
    void VisitPlanet(const std::string& planetID);

    bool GetPlanetLockedStatus(std::string_view itemName) const;
    bool GetPlanetVisitedStatus(std::string_view itemName) const;
    bool GetBossIsLocked(std::string_view bossName) const;
    bool GetBossIsIntroduced(std::string_view bossName) const;
    bool GetBossDefeatedStatus(std::string_view bossName) const;
    // 0 for any text that is not one of the six planet ids.
    int GetBossAttemptCountOnPlanet(std::string_view planetId) const;

    // Counts one more lost boss race; ignored for a text without a slot.
    void IncreaseBossAttemptCount(std::string_view planetId);
    // Adds to the current planet's reputation, unbounded; ignored while the
    // current planet is none or has no slot.
    void UpdatePlanetReputation(int modificationAmount);
    // Reopens the final boss series from nothing after a lost series.
    void ResetFinalBossResults();
};

using PlayerRef = std::shared_ptr<Player>;

}  // namespace Controller
