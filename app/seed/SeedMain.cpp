// gravcart-seed: fills a challenge server with races the cart bot drives on
// every track for every vehicle power group, so that a fresh server has
// challengers. See docs/server.md.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/seed/Seeder.h"
#include "core/SceneLoader.h"

namespace {

// The defaults stand for options left out; serverUrl has none, and ParseOptions fails without it.
struct SeedOptions {
    std::string serverUrl;
    int perGroup = 2;
    std::vector<std::string> trackIds;  // empty: every track of the catalogue
    std::vector<int> groups{1, 2, 3, 4, 5, 6, 7, 8};
    bool onlyEmpty = false;
};

// Returns 2 so that main can tell a bad command line from a failed run, which gives 1.
int Usage() {
    std::cerr << "usage: gravcart-seed --server URL [--per-group N] [--tracks ID,ID...]\n"
                 "                     [--groups G,G...] [--only-empty]\n"
                 "Races the cart bot on every track for every vehicle power group (1 to 8)\n"
                 "with N builds of that group (default 2) and uploads each race to the\n"
                 "challenge server at URL as the game does. --only-empty skips a track\n"
                 "and group that already has a challenger.\n";
    return 2;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    // Empty items are dropped, so "A,,B," gives A and B.
    for (std::string item; std::getline(stream, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// Whole numbers from `low` to `high` only; false for anything else.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, because strtol then stops at the terminator as it does after
    // a full number. "12x" fails as parsing stops at the x, and a number too big for a long comes
    // back as the type's limit, which the range test rejects.
    if (text.empty() || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int>(number);
    return true;
}

bool ParseOptions(int argc, char** argv, SeedOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // The one option without a value, so it is handled before the check that another word
        // follows.
        if (option == "--only-empty") {
            options.onlyEmpty = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (option == "--server") {
            options.serverUrl = value;
        } else if (option == "--per-group") {
            if (!ParseInt(value, 1, 100, options.perGroup)) return false;
        } else if (option == "--tracks") {
            options.trackIds = SplitList(value);
        } else if (option == "--groups") {
            // The defaults are cleared first, so the list replaces the eight groups and does not
            // add to them.
            options.groups.clear();
            for (const std::string& group : SplitList(value)) {
                int g = 0;
                if (!ParseInt(group, 1, 8, g)) return false;
                options.groups.push_back(g);
            }
        } else {
            return false;
        }
    }
    // A list such as "," leaves no groups, which counts as a bad command line.
    return !options.serverUrl.empty() && !options.groups.empty();
}

// A data folder of the seed's own, so that no player's profile is touched.
std::filesystem::path MakeDataFolder() {
    std::random_device random;
    auto folder = std::filesystem::temp_directory_path() /
                  ("gravcart-seed-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Loads the game, plans the races and drives them one after the other. A refused race is counted
// and the rest still run, but the result is then 1. The host is local, so it is gone before main
// removes the data folder it was using.
int Seed(const SeedOptions& options, const std::filesystem::path& dataFolder) {
    app::GameHost host({.dataFolder = dataFolder, .echoLogToStderr = false});
    host.Start();
    // The engine has to be advanced before isGameLoaded is tested, since loading is expected to
    // finish within this step.
    host.engine().Advance(1);
    if (!Controller::SceneLoader::Instance(host.engine()).isGameLoaded) {
        std::cerr << "gravcart-seed: the game did not load\n";
        return 1;
    }
    std::vector<std::string> trackIds = options.trackIds;
    if (trackIds.empty())
        for (const auto& track : host.catalogue().tracks) trackIds.push_back(track->TrackID);

    app::Seeder seeder(host, options.serverUrl);
    const auto began = std::chrono::steady_clock::now();
    int uploaded = 0, failed = 0, skipped = 0;
    std::string lastChecked;
    bool skipping = false;
    for (const app::SeedRace& race :
         app::PlanSeed(host.catalogue(), trackIds, options.groups, options.perGroup)) {
        // One look per track and group, before its first race.
        const std::string key = race.trackId + "/" + std::to_string(race.powerGroup);
        // The answer is kept for the following races of the same key. Asking again before each
        // race would let the first upload of a group count as its challenger and skip the others.
        // This relies on races of one key standing together in the plan.
        if (key != lastChecked) {
            lastChecked = key;
            // Without --only-empty the server is not asked at all.
            skipping = options.onlyEmpty && seeder.HasChallenger(race.trackId, race.powerGroup);
        }
        if (skipping) {
            ++skipped;
            continue;
        }
        const engine::HttpResponse answer = seeder.Drive(race);
        if (answer.success) {
            ++uploaded;
        } else {
            ++failed;
            // The server's own words are preferred; the transport's error is used when the body is
            // empty.
            std::cerr << "gravcart-seed: " << key
                      << " refused: " << (answer.body.empty() ? answer.error : answer.body) << '\n';
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "seeded " << uploaded << " races in " << seconds << " s (" << failed << " failed, "
              << skipped << " skipped: the server had challengers there)\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    SeedOptions options;
    // The command line is checked before the folder is made, so a usage error leaves nothing to
    // clean up.
    if (!ParseOptions(argc, argv, options)) return Usage();
    const std::filesystem::path dataFolder = MakeDataFolder();
    // Stays 1 if Seed throws, so an exception also ends in a failing exit code.
    int result = 1;
    try {
        result = Seed(options, dataFolder);
    } catch (const std::exception& e) {
        std::cerr << "gravcart-seed: " << e.what() << '\n';
    }
    // With an error code remove_all reports failure without throwing, so a failed cleanup does not
    // change the result.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
    return result;
}
