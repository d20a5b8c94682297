/*
 * Checks coins, ribbons, cart levels and name in turn, corrects the player in place and gathers a
 * line for each change in one list. The caller can take an empty list to mean that nothing has to
 * be saved again.
 */
#include "core/ProfileRepair.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/NameText.h"
#include "core/XmlRecord.h"

namespace Controller {

namespace {
class Repairs {
  public:
    void Clamp(const char* what, int& value, int low, int high) {
        // With limits 0 and 8, a level of 12 becomes 8 and -3 becomes 0; a value within them stays
        // and adds no line.
        int sound = std::clamp(value, low, high);
        if (sound != value) Note(what, std::to_string(value), std::to_string(sound));
        value = sound;
    }
    void Note(const char* what, const std::string& was, const std::string& now) {
        lines.push_back(std::string(what) + " held " + was + "; reset to " + now);
    }

    std::vector<std::string> lines;
};
}  // namespace

std::vector<std::string> RepairProfileValues(Player& player) {
    Repairs repairs;
    // The finite test is needed beside the sign test, because NaN < 0 is false.
    if (!std::isfinite(player.coins) || player.coins < 0) {
        repairs.Note("coins", Xml::FormatDouble(player.coins), "0");
        player.coins = 0;
    }
    repairs.Clamp("ribbons", player.ribbons, 0, std::numeric_limits<int>::max());
    // The configuration is shared, so the clamped levels show for every holder of it.
    if (Configuration* c = player.configuration.get()) {
        repairs.Clamp("body level", c->BodyLevel, 0, kHighestLevelIndex);
        repairs.Clamp("engine level", c->EngineLevel, 0, kHighestLevelIndex);
        repairs.Clamp("tire level", c->TireLevel, 0, kHighestLevelIndex);
        repairs.Clamp("afterburner level", c->AfterBurnerLevel, 0, kHighestLevelIndex);
    }
    std::string name = CleanName(player.username);
    if (name != player.username) {
        // The old name may hold the very bytes a log must not carry.
        repairs.Note("user name", "invalid or control characters", "\"" + name + "\"");
        player.username = std::move(name);
    }
    return repairs.lines;
}

}  // namespace Controller
