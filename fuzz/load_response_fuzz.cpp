// clang-format off
// fuzz-build: challenge/ChallengeData.cpp challenge/NumberText.cpp replay/ArrayText.cpp replay/Base64.cpp replay/Replay.cpp replay/ReplayArrays.cpp
// clang-format on
//
// Arbitrary bodies into the challenge client's load-response parser and the
// challenge builder behind it. Fewer than 19 fields must give no values, 19
// or more must give values; a ReplayFormatError is the expected answer to a
// bad array; any other exception, a sanitizer report, or a built challenge
// whose replay texts differ from the fields it came from is a bug. Seeds in
// fuzz/corpus/load_response/ are whole answers, so mutations reach the
// array decoders with mostly valid texts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "challenge/ChallengeData.h"
#include "replay/ReplayFormatError.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckBuilt(const Controller::ChallengeData& d, const Controller::PlayerChallenge& c) {
    const Replay& r = *c.replay;
    for (std::size_t i = 0; i < kReplayArrays.size(); ++i) {
        if (r.*kReplayArrays[i].text != d.replayArrays[i])
            Fail("built replay texts differ from the response fields");
    }
    if (c.challengeId != d.challengeId || c.playerUsername != d.username || !c.trackID.empty()) {
        Fail("built challenge names differ from the response fields");
    }
    if (r.configuration->BodyLevel != d.bodyLevel || r.time != d.time) {
        Fail("built replay values differ from the response fields");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto fields = Controller::SplitChallengeFields(body);

    std::size_t tildes = 0;
    for (char c : body) tildes += c == '~';
    if (fields.size() != tildes + 1) Fail("field count is not the number of separators plus one");

    auto parsed = Controller::ParseChallengeFields(fields);
    if (parsed.has_value() != (fields.size() >= Controller::kChallengeFieldCount)) {
        Fail("parsed values do not follow the field count");
    }
    if (!parsed) return 0;
    try {
        if (auto challenge = Controller::BuildPlayerChallenge(*parsed))
            CheckBuilt(*parsed, *challenge);
    } catch (const ReplayFormatError&) {
    }
    return 0;
}
