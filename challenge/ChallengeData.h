#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CatalogueRecords.h"
#include "replay/ReplayArrays.h"

namespace Controller {

// A load response is this many fields separated by "~"; later ones are ignored.
inline constexpr size_t kChallengeFieldCount = 19;
// The challenge id that stands for "no challenge": a failed request, or a
// server that answers with it.
inline constexpr std::string_view kFailedLoadingChallenge = "FailedLoadingChallenge";

// The values of one load response in field order, before the replay arrays
// are decoded. Starts as empty texts and zeros.
struct ChallengeData {
    std::string challengeId;
    int bodyLevel = 0;
    int engineLevel = 0;
    int tireLevel = 0;
    int afterburnerLevel = 0;
    std::string mainBodyMaterialId;
    std::string secondaryBodyMaterialId;
    std::string rimMaterialId;
    // The replay's array texts as sent, in the order of kReplayArrays.
    std::array<std::string, kReplayArrays.size()> replayArrays;
    float time = 0;  // race time, s
    bool getsDestroyed = false;
    std::string username;
};

// The body cut at every "~" (no escaping exists); always at least one field.
std::vector<std::string_view> SplitChallengeFields(std::string_view body);

// The first kChallengeFieldCount fields as values: levels and time that are
// not numbers become 0, the destroyed flag is set only by exactly "True".
// None when there are fewer fields. `readsUsername` false stops before the
// last field (the driver's name stays empty), so 18 fields are enough.
std::optional<ChallengeData> ParseChallengeFields(const std::vector<std::string_view>& fields,
                                                  bool readsUsername = true);

// The downloaded challenge: its own configuration, the replay from the
// decoded arrays, no track (the caller knows which one it asked for).
// Throws ReplayFormatError when an array text is not an array of its kind;
// returns none when one holds the serialized null object instead of an array.
PlayerChallengeRef BuildPlayerChallenge(const ChallengeData& data);

}  // namespace Controller
