// scripts/playthrough.sh: the whole game played through on a real challenge
// server seeded with the bot's races, one line per milestone.
#include <iostream>

#include "content/CatalogueData.h"
#include "tests/app/Playthrough.h"
#include "tests/server/ServerProcess.h"

int main() {
    try {
        // Constructed before the driver, so destroyed after it: the game process is gone before
        // the server whose address it was given.
        server_test::ServerProcess server{{.extraArguments = {"--uploads-per-minute", "0"}}};
        std::cout << "server on " << server.BaseUrl() << ", seeding" << std::endl;
        // Seeding finishes before the game starts, so the races are already stored when play first
        // asks for an opponent.
        Playthrough::SeedServer(GRAVCART_SEED_PATH, server.BaseUrl());
        DriverProcess driver({}, server.BaseUrl());
        Playthrough::Settings settings = Playthrough::FromCatalogue(content::LoadCatalogue());
        // Each milestone is flushed at once, so a long run shows how far it has got.
        settings.milestone = [](const std::string& line) { std::cout << line << std::endl; };
        Playthrough playthrough(driver, settings);
        playthrough.Play();
        for (const auto& planet : settings.planets)
            std::cout << planet.id << ": " << playthrough.racesByPlanet().at(planet.id)
                      << " lobby races" << std::endl;
        std::cout << playthrough.lobbyWins() << " of " << playthrough.lobbyRaces()
                  << " lobby races won, " << playthrough.upgradesBought() << " upgrades bought"
                  << std::endl;
        return 0;
    } catch (const std::exception& error) {
        // Any standard exception ends here, so a server that fails to start or a failed seeding
        // also prints "stuck:" and gives exit code 1.
        std::cout << "stuck: " << error.what() << std::endl;
        return 1;
    }
}
