#include "challenge/ChallengeData.h"

#include <memory>

#include "challenge/NumberText.h"

namespace Controller {

namespace {
// Header, ObjectNull record, MessageEnd: what a serializer writes for an
// array reference that is null.
constexpr std::string_view kNullArrayText = "AAEAAAD/////AQAAAAAAAAAKCw==";
// The load response's first replay array field; the others follow in table order.
constexpr size_t kFirstArrayField = 8;
}  // namespace

std::vector<std::string_view> SplitChallengeFields(std::string_view body) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        size_t tilde = body.find('~', start);
        if (tilde == std::string_view::npos) {
            fields.push_back(body.substr(start));
            return fields;
        }
        fields.push_back(body.substr(start, tilde - start));
        start = tilde + 1;
    }
}

std::optional<ChallengeData> ParseChallengeFields(const std::vector<std::string_view>& f,
                                                  bool readsUsername) {
    if (f.size() < kChallengeFieldCount - (readsUsername ? 0 : 1)) return std::nullopt;
    using NumberText::ParseIntOrZero;
    ChallengeData d;
    d.challengeId = f[0];
    d.bodyLevel = ParseIntOrZero(f[1]);
    d.engineLevel = ParseIntOrZero(f[2]);
    d.tireLevel = ParseIntOrZero(f[3]);
    d.afterburnerLevel = ParseIntOrZero(f[4]);
    d.mainBodyMaterialId = f[5];
    d.secondaryBodyMaterialId = f[6];
    d.rimMaterialId = f[7];
    for (size_t i = 0; i < kReplayArrays.size(); ++i) d.replayArrays[i] = f[kFirstArrayField + i];
    d.time = NumberText::ParseSingleOrZero(f[16]);
    d.getsDestroyed = f[17] == "True";
    if (readsUsername) d.username = f[18];
    return d;
}

PlayerChallengeRef BuildPlayerChallenge(const ChallengeData& d) {
    // Every text is checked, so a malformed array is reported even when
    // another one is null. A valid text is already the one canonical text of
    // its array, so it is kept as it came.
    Replay replay;
    bool holdsNoArray = false;
    for (size_t i = 0; i < kReplayArrays.size(); ++i) {
        const std::string& text = d.replayArrays[i];
        if (text == kNullArrayText) {
            holdsNoArray = true;
            continue;
        }
        DecodeReplayArray(kReplayArrays[i], text);
        replay.*kReplayArrays[i].text = text;
    }
    if (holdsNoArray) return nullptr;

    replay.time = d.time;
    replay.getsDestroyed = d.getsDestroyed;
    replay.configuration = std::make_shared<Configuration>(
        d.bodyLevel, d.engineLevel, d.tireLevel, d.afterburnerLevel, d.mainBodyMaterialId,
        d.secondaryBodyMaterialId, d.rimMaterialId);
    return std::make_shared<PlayerChallenge>(d.challengeId, std::string{}, d.username,
                                             std::move(replay));
}

}  // namespace Controller
