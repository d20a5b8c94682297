// Records a race driven by the cart bot and writes it in the layout of the
// boss challenge files: how tests/data/ICEBossChallengeData.xml was made
// (record_boss_race ICE1 ICE tests/data/ICEBossChallengeData.xml).
#include <filesystem>
#include <iostream>

#include "core/SaveSystem.h"
#include "tests/replay/playback/BotRace.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: record_boss_race TRACK PLANET OUTPUT\n";
        return 2;
    }
    const std::string track = argv[1], planet = argv[2];
    const std::filesystem::path output = argv[3];
    TestRace race;
    const auto replay = DriveWithTheBot(race, track);
    if (!replay) {
        std::cerr << "the race did not end\n";
        return 1;
    }
    Controller::SaveSystem::SaveBossChallenge(
        Controller::PlayerChallenge("1", track, "CartBot", *replay), planet);
    std::filesystem::copy_file(
        race.folder.File("BossChallenges/" + planet + "BossChallengeData.xml"), output,
        std::filesystem::copy_options::overwrite_existing);
    std::cout << replay->GetJumpConditions().size() << " samples, race time " << replay->time
              << " s" << (replay->getsDestroyed ? ", exploded" : "") << '\n';
    return 0;
}
