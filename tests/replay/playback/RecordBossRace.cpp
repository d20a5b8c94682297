// Records a race driven by the cart bot and writes it in the layout of the
// boss challenge files: how the bosses' races under content/bosses/ and
// tests/data/ICEBossChallengeData.xml were made (scripts/record-boss-races.sh;
// record_boss_race ICE1 CartBot tests/data/ICEBossChallengeData.xml).
#include <array>
#include <charconv>
#include <fstream>
#include <iostream>

#include "core/StorageXml.h"
#include "tests/replay/playback/BotRace.h"

namespace {
template <class Levels>
void UnlockAll(Controller::Player& player, const Levels& levels) {
    for (const auto& level : levels) player.UnlockItem(level->Name);
}

bool ParseLevel(const char* text, int& level) {
    const char* end = text + std::char_traits<char>::length(text);
    auto [at, error] = std::from_chars(text, end, level);
    return error == std::errc{} && at == end && level >= 0 && level <= 8;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 8) {
        std::cerr << "usage: record_boss_race TRACK DRIVER OUTPUT [BODY ENGINE TIRE AFTERBURNER]\n"
                     "  the four levels 0 to 8 (all 0 when left out)\n";
        return 2;
    }
    const std::string track = argv[1], driver = argv[2], output = argv[3];
    std::array<int, 4> levels{};
    for (int i = 0; argc == 8 && i < 4; ++i) {
        if (!ParseLevel(argv[4 + i], levels[static_cast<size_t>(i)])) {
            std::cerr << "a level is a whole number from 0 to 8, not \"" << argv[4 + i] << "\"\n";
            return 2;
        }
    }
    TestRace race;
    // The boss drives a build of its own, every level of it owned.
    *race.player().configuration =
        Controller::Configuration(levels[0], levels[1], levels[2], levels[3], "MainBodyStandard",
                                  "SecondaryBodyStandard", "RimStandard");
    UnlockAll(race.player(), race.catalogue().BodyLevels);
    UnlockAll(race.player(), race.catalogue().EngineLevels);
    UnlockAll(race.player(), race.catalogue().TireLevels);
    UnlockAll(race.player(), race.catalogue().AfterBurnerLevels);
    const auto replay = DriveWithTheBot(race, track);
    if (!replay) {
        std::cerr << "the race did not end\n";
        return 1;
    }
    std::ofstream(output, std::ios::binary) << Controller::Xml::WritePlayerChallenge(
        Controller::PlayerChallenge("1", track, driver, *replay));
    std::cout << track << " " << driver << ": " << replay->GetJumpConditions().size()
              << " samples, race time " << replay->time << " s"
              << (replay->getsDestroyed ? ", exploded" : "") << '\n';
    return replay->getsDestroyed ? 3 : 0;
}
