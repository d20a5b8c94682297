/*
 * Keeps the player's progress as lists of ids and as counters per planet. Additions go through
 * AppendOnce, so repeating one is harmless, and questions go through Holds, which treats a boss
 * list that does not exist like an empty one. The counters are reached through PlanetSlot, so a
 * text that is no planet id never indexes an array.
 */
#include "core/Player.h"

#include <algorithm>

namespace Controller {

namespace {
bool Holds(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// With no list yet the answer is false, so in a new profile every boss is locked, not introduced
// and undefeated.
bool Holds(const std::optional<std::vector<std::string>>& list, std::string_view id) {
    return list && Holds(*list, id);
}

void AppendOnce(std::vector<std::string>& list, const std::string& id) {
    if (!Holds(list, id)) list.push_back(id);
}

// A boss list comes into being with its first element.
void AppendOnce(std::optional<std::vector<std::string>>& list, const std::string& id) {
    if (!list) list.emplace();
    AppendOnce(*list, id);
}
}  // namespace

// "MOON" gives 2; the marker "FINAL" and a lower-case "moon" give nothing, as the match is exact.
std::optional<size_t> PlanetSlot(std::string_view planetId) {
    auto it = std::find(kPlanetIdsBySlot.begin(), kPlanetIdsBySlot.end(), planetId);
    if (it == kPlanetIdsBySlot.end()) return std::nullopt;
    return static_cast<size_t>(it - kPlanetIdsBySlot.begin());
}

void Player::UnlockItem(const std::string& itemID) { AppendOnce(unlockedItems, itemID); }

void Player::LockItem(const std::string& itemToRemoveId) {
    std::erase(unlockedItems, itemToRemoveId);
}

void Player::UnlockBoss(const std::string& bossID) {
    if (GetBossIsLocked(bossID)) AppendOnce(unlockedBosses, bossID);
}

void Player::IntroduceBoss(const std::string& bossID) {
    if (!GetBossIsIntroduced(bossID)) AppendOnce(introducedBosses, bossID);
}

void Player::DefeatBoss(const std::string& bossID) {
    if (bossID == "XILO") isChallengingFinalBoss = true;
    AppendOnce(defeatedBosses, bossID);
}

void Player::UnlockPlanet(const std::string& planetID) { AppendOnce(unlockedPlanets, planetID); }

void Player::VisitPlanet(const std::string& planetID) { AppendOnce(visitedPlanets, planetID); }

bool Player::GetPlanetLockedStatus(std::string_view itemName) const {
    return !Holds(unlockedPlanets, itemName);
}

bool Player::GetPlanetVisitedStatus(std::string_view itemName) const {
    return Holds(visitedPlanets, itemName);
}

// Locked means absent from the list, so an unknown name also counts as locked.
bool Player::GetBossIsLocked(std::string_view bossName) const {
    return !Holds(unlockedBosses, bossName);
}

bool Player::GetBossIsIntroduced(std::string_view bossName) const {
    return Holds(introducedBosses, bossName);
}

bool Player::GetBossDefeatedStatus(std::string_view bossName) const {
    return Holds(defeatedBosses, bossName);
}

int Player::GetBossAttemptCountOnPlanet(std::string_view planetId) const {
    auto slot = PlanetSlot(planetId);
    return slot ? bossAttemptCounts[*slot] : 0;
}

void Player::IncreaseBossAttemptCount(std::string_view planetId) {
    if (auto slot = PlanetSlot(planetId)) bossAttemptCounts[*slot] += 1;
}

void Player::UpdatePlanetReputation(int modificationAmount) {
    if (!currentPlanetId) return;
    if (auto slot = PlanetSlot(*currentPlanetId)) planetReputations[*slot] += modificationAmount;
}

// Goes further than DefeatBoss, which sets only the flag for "XILO": here both counters return to
// 0 too. hasDefeatedFinalBoss is left as it is.
void Player::ResetFinalBossResults() {
    isChallengingFinalBoss = true;
    finalBossRacesCompleted = 0;
    finalBossWins = 0;
}

}  // namespace Controller
