// Writes upload forms of realistic races, one file each, for the server
// benchmark to seed the database with and to POST.
//   write_challenge_forms DIR COUNT [SAMPLES] [TRACK] [GROUP]
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/server/ChallengeForms.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR COUNT [SAMPLES] [TRACK] [GROUP]\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    int count = std::stoi(argv[2]);
    server_test::ChallengeFormSettings settings{
        .samples = argc > 3 ? std::stoi(argv[3]) : 9300,
        .trackId = argc > 4 ? argv[4] : "BENCH1",
        .vehiclePowerGroup = argc > 5 ? std::stoi(argv[5]) : 4};
    for (int i = 0; i < count; ++i) {
        settings.seed = static_cast<unsigned>(i + 1);
        settings.username = "Bench Racer " + std::to_string(i + 1);
        std::string path = folder + "/form-" + std::to_string(i + 1) + ".txt";
        std::ofstream(path, std::ios::binary)
            << server_test::EncodeForm(server_test::MakeChallengeFields(settings));
    }
    return 0;
}
