/*
 * Turns a finished HTTP response into a download result and logs how it went. A load passes
 * through the request check, the split into fields, the marker check, parsing and the building of
 * the challenge, and the first step that fails decides the result.
 */
#include "challenge/ChallengeResponses.h"

#include <optional>
#include <string_view>
#include <vector>

#include "challenge/ChallengeData.h"
#include "engine/Log.h"
#include "replay/ReplayFormatError.h"

namespace Controller {

std::string FailureText(const engine::HttpResponse& response) {
    return "\nError: " + response.error + " \nText: " + response.body;
}

void LogUploadEnd(const engine::HttpResponse& response) {
    if (response.success) {
        engine::Log::Info("Challenge recorded successfully.");
    } else {
        engine::Log::Warning("Challenge recording failed. " + FailureText(response));
    }
}

ChallengeDownload ReadChallengeDownload(const engine::HttpResponse& response, bool readsUsername) {
    // A missing challenge still ends as Loaded, with a null pointer, so callers must test the
    // pointer as well as the end.
    auto none = [] {
        engine::Log::Info("There were no valid player challenges to return");
        return ChallengeDownload{ChallengeDownload::End::Loaded, nullptr};
    };
    if (!response.success) {
        engine::Log::Warning("Challenge receiving failed. " + FailureText(response));
        return none();
    }
    // The fields are views into the response body and stay valid only while it does. Even an empty
    // body gives one field, so fields[0] exists.
    std::vector<std::string_view> fields = SplitChallengeFields(response.body);
    engine::Log::Info("Challenge #" + std::string(fields[0]) + " loaded successfully.");
    // A server may answer the marker alone for "none": that is no challenge,
    // not a malformed answer.
    if (fields[0] == kFailedLoadingChallenge) return none();
    std::optional<ChallengeData> holder = ParseChallengeFields(fields, readsUsername);
    if (!holder) {
        engine::Log::Warning("Challenge response has " + std::to_string(fields.size()) +
                             " fields instead of " + std::to_string(kChallengeFieldCount) +
                             "; no challenge loaded.");
        // A default result is Malformed with no challenge.
        return {};
    }
    if (!readsUsername) holder->username = "username";
    PlayerChallengeRef challenge;
    try {
        challenge = BuildPlayerChallenge(*holder);
    } catch (const ReplayFormatError& e) {
        engine::Log::Warning(std::string("Challenge response is malformed: ") + e.what() +
                             "; no challenge loaded.");
        return {};
    }
    // Null means an array text held the serialized null object. A text that is no valid array
    // throws instead, even when another one is null.
    if (!challenge) {
        engine::Log::Error("One or more fields read from the database was null on return");
        return {ChallengeDownload::End::NullField, nullptr};
    }
    return {ChallengeDownload::End::Loaded, std::move(challenge)};
}

}  // namespace Controller
