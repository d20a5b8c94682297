/*
 * Ownership is decided by searching a profile's `unlockedItems` for an item's exact name. Levels
 * and materials share that one list, so their ids must never collide.
 */
#include "core/Catalogue.h"

#include <algorithm>

#include "core/Player.h"

namespace Controller {

namespace {
bool Owns(const Player& player, std::string_view itemName) {
    const auto& items = player.unlockedItems;
    return std::find(items.begin(), items.end(), itemName) != items.end();
}
}  // namespace

bool Level::IsLocked(const Player& player) const { return !Owns(player, Name); }

void Level::UnlockLevel(Player& player) const {
    if (IsLocked(player)) player.UnlockItem(Name);
}

void PurchasableMaterial::UnlockPurchasableMaterial(Player& player) const {
    player.UnlockItem(MaterialId);
}

bool PurchasableMaterial::GetItemLockedStatus(const Player& player, std::string_view itemName) {
    return !Owns(player, itemName);
}

std::shared_ptr<Planet> Catalogue::NextPlanet(std::string_view planetId) const {
    auto it = std::find_if(planets.begin(), planets.end(),
                           [&](const auto& planet) { return planet->planetId == planetId; });
    // An unknown id leaves `it` at the end, so that is tested first: `it + 1` may be formed from a
    // real element only.
    if (it == planets.end() || it + 1 == planets.end()) return nullptr;
    return *(it + 1);
}

}  // namespace Controller
