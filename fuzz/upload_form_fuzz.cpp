// clang-format off
// fuzz-build: server/ChallengeUpload.cpp server/DrivePlausibility.cpp server/FormEncoding.cpp replay/ArrayText.cpp replay/Base64.cpp replay/Replay.cpp replay/ReplayArrays.cpp
// clang-format on
//
// Arbitrary bodies into the server's upload checks: the form rules, then
// the drive's plausibility. A BadRequest (an ImplausibleDrive is one) with a
// one-line reason is the expected answer to a bad upload; any other
// exception, a reason on several lines, or a sanitizer report is a bug.
// Seeds in fuzz/corpus/upload_form/ are whole forms of a short wreck, honest
// and forged (time cut, teleport, a wheel off the cart, a start down the
// track), so mutations reach the plausibility checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/ChallengeUpload.h"
#include "server/DrivePlausibility.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        server::CheckPlausibleDrive(server::ParseChallengeUpload(std::string(body)));
    } catch (const server::BadRequest& refused) {
        if (std::string_view(refused.what()).find('\n') != std::string_view::npos) {
            std::fprintf(stderr, "a refusal's reason spans lines: %s\n", refused.what());
            std::abort();
        }
    }
    return 0;
}
