/*
 * Plans races by brute force: the combinations of part levels are listed, those whose summed power
 * falls in the wanted group are kept, sorted by power and sampled evenly. The planner repeats that
 * sampling for each pairing of track and group and gives the results names in turn. Nothing is
 * random or kept between calls, so a plan follows from its arguments alone.
 */
#include "app/seed/SeedPlan.h"

#include <algorithm>
#include <array>

#include "core/GameManager.h"

namespace app {

namespace {
// The names seed racers go by in the lobby.
constexpr std::array<const char*, 8> kRacerNames = {"Comet", "Pulsar", "Rover",  "Quasar",
                                                    "Nova",  "Orbit",  "Zenith", "Meteor"};

template <class Levels>
int PowerOf(const Levels& levels, int level) {
    return levels[static_cast<std::size_t>(level)]->ItemPower;
}

// The index wraps round the list, which must therefore hold at least one material.
const std::string& Paint(const Controller::PurchasableMaterialList& materials, std::size_t i) {
    return materials[i % materials.size()]->MaterialId;
}
}  // namespace

std::vector<Controller::Configuration> BuildsOfGroup(const Controller::Catalogue& catalogue,
                                                     int group, int count) {
    struct Build {
        int power;
        std::array<int, 4> levels;
    };
    std::vector<Build> builds;
    // The shortest list bounds all four loops, so one index range is valid for every part; 8, 8, 7
    // and 8 levels give 7.
    const int levelCount = static_cast<int>(
        std::min({catalogue.BodyLevels.size(), catalogue.EngineLevels.size(),
                  catalogue.TireLevels.size(), catalogue.AfterBurnerLevels.size()}));
    for (int body = 0; body < levelCount; ++body)
        for (int engine = 0; engine < levelCount; ++engine)
            for (int tire = 0; tire < levelCount; ++tire)
                for (int burner = 0; burner < levelCount; ++burner) {
                    int power = PowerOf(catalogue.BodyLevels, body) +
                                PowerOf(catalogue.EngineLevels, engine) +
                                PowerOf(catalogue.TireLevels, tire) +
                                PowerOf(catalogue.AfterBurnerLevels, burner);
                    if (Controller::GameManager::GetVehiclePowerGroup(power) == group)
                        builds.push_back({power, {body, engine, tire, burner}});
                }
    // Builds of equal power keep the order of the loops, so the same ones are chosen on each run.
    std::stable_sort(builds.begin(), builds.end(),
                     [](const Build& a, const Build& b) { return a.power < b.power; });

    std::vector<Controller::Configuration> chosen;
    // A negative count becomes 0, and with n at 0 the loop below never divides by it.
    const auto n = std::min(builds.size(), static_cast<std::size_t>(std::max(count, 0)));
    // With 10 builds and n = 3 the picks are 10/6, 30/6 and 50/6, so indices 1, 5 and 8. When n
    // equals the number of builds, the index is k itself and each build is taken once.
    for (std::size_t k = 0; k < n; ++k) {
        // The middle of the k-th of n equal shares of the group.
        const Build& build = builds[(2 * k + 1) * builds.size() / (2 * n)];
        // Group 2 with k = 1 gives 7, so the materials are 7, 8 and 9, each wrapped to its own
        // list.
        const std::size_t paint = static_cast<std::size_t>(group) * 3 + k;
        chosen.emplace_back(build.levels[0], build.levels[1], build.levels[2], build.levels[3],
                            Paint(catalogue.MainBodyMaterials, paint),
                            Paint(catalogue.SecondaryBodyMaterials, paint + 1),
                            Paint(catalogue.RimMaterials, paint + 2));
    }
    return chosen;
}

std::vector<SeedRace> PlanSeed(const Controller::Catalogue& catalogue,
                               const std::vector<std::string>& trackIds,
                               const std::vector<int>& groups, int perGroup) {
    std::vector<SeedRace> races;
    for (const std::string& trackId : trackIds)
        for (int group : groups)
            for (const Controller::Configuration& build :
                 BuildsOfGroup(catalogue, group, perGroup)) {
                // The count is read before the push and runs on across tracks and groups, so the
                // ninth race is "Comet" again.
                const char* name = kRacerNames[races.size() % kRacerNames.size()];
                races.push_back({trackId, group, build, name});
            }
    return races;
}

}  // namespace app
