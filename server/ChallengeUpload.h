#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "replay/ReplayArrays.h"

namespace server {

// Largest upload body accepted, and the most samples a replay may hold: a
// race ends at 180 s, 9000 steps of 0.02 s, plus 12 s for the start and the
// finish.
inline constexpr std::size_t maxUploadBytes = 16 * 1024 * 1024;
inline constexpr int maxReplaySamples = 9600;

// One validated "/SaveChallenge.php" form. Texts are kept exactly as sent so
// that a download hands every client the bytes the uploader wrote.
struct ChallengeUpload {
    std::string trackId;
    int vehiclePowerGroup = 0;                                                // 0 to 8
    int bodyLevel = 0, engineLevel = 0, tireLevel = 0, afterburnerLevel = 0;  // 0 to 8 each
    std::string mainBodyMaterialId, secondaryBodyMaterialId, rimMaterialId;
    // In the order of kReplayArrays, viewing `decodedForm`: a full race's
    // 1.25 MB of them is not copied out of it.
    std::array<std::string_view, kReplayArrays.size()> replayArrays;
    std::shared_ptr<const std::string> decodedForm;
    std::string time;  // empty or a finite decimal number
    bool getsDestroyed = false;
    std::string username;
    int sampleCount = 0;  // n shared by the eight replay arrays
    // The arrays the plausibility check reads, decoded once while checking the form.
    FloatArray2D rootPositions;   // [n, 3]
    FloatArray3D wheelPositions;  // [n, 4, 3]
};

// Decodes and checks a URL-encoded upload form: all 21 fields present once,
// levels and group 0 to 8, the eight replay arrays of their kinds with one n
// (at most maxReplaySamples, finite floats, conditions 0 to 2), no "~" in
// any text, since "~" separates the fields of a download, and a user name of
// UTF-8 without control characters, since other players see it. Fields the game does
// not send are ignored. Throws BadRequest with the first reason found.
ChallengeUpload ParseChallengeUpload(std::string formBody);

// The "/LoadChallenge.php" body of a stored upload: its 19 fields joined by "~".
std::string FormatLoadResponse(std::int64_t challengeId, const ChallengeUpload& upload);
// That body after its first field, the id: "~" and the 18 other fields.
std::string FormatLoadResponseAfterId(const ChallengeUpload& upload);

}  // namespace server
