#include "server/ChallengeUpload.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "replay/Replay.h"
#include "replay/ReplayFormatError.h"
#include "server/FormEncoding.h"

namespace server {
namespace {

// The form fields in the order the game sends them.
enum Field {
    ChallengeId, TrackId, BodyLevel, EngineLevel, TireLevel, AfterburnerLevel, PowerGroup,
    MainBodyMaterial, SecondaryBodyMaterial, RimMaterial,
    RootPositions, RootRotations, WheelPositions, WheelXRotations,
    DurabilityConditions, BoostConditions, StreamConditions, JumpConditions,
    Time, GetsDestroyed, Username, fieldCount
};

constexpr std::array<std::string_view, fieldCount> fieldNames = {
    "challengeId", "trackId", "replayBodyLevel", "replayEngineLevel", "replayTireLevel",
    "replayAfterburnerLevel", "replayVehiclePowerGroup", "replayMainBodyMaterialId",
    "replaySecondaryBodyMaterialId", "replayRimMaterialId", "replayRootPositions",
    "replayRootXRotations", "replayWheelPositions", "replayWheelXRotations",
    "replayDurabilityConditions", "replayBoostConditions", "replayStreamConditions",
    "replayJumpConditions", "replayTime", "replayGetsDestroyed", "replayUsername",
};

constexpr std::size_t maxTextBytes = 128;
constexpr std::size_t maxTrackIdBytes = 64;

[[noreturn]] void Reject(Field field, std::string_view reason) {
    throw BadRequest(std::string(fieldNames[field]) + " " + std::string(reason));
}

// Levels and groups: exactly one digit, as the game writes them.
int ParseDigit(Field field, std::string_view text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '8') Reject(field, "must be 0 to 8");
    return text[0] - '0';
}

// Load queries carry the track id unescaped, so only URL-safe letters fit.
std::string CheckTrackId(std::string text) {
    bool safe = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
    if (text.empty() || text.size() > maxTrackIdBytes || !safe)
        Reject(TrackId, "must be 1 to 64 letters, digits, '_', '-' or '.'");
    return text;
}

std::string CheckText(Field field, std::string text) {
    if (text.size() > maxTextBytes) Reject(field, "is too long");
    if (text.find('~') != std::string::npos) Reject(field, "must not contain '~'");
    return text;
}

std::string CheckTime(std::string text) {
    if (text.empty()) return text;
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.size() > 32 || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        Reject(Time, "must be empty or a decimal number");
    return text;
}

template <class Decode>
auto DecodeArray(Field field, const std::string& text, Decode decode) {
    try {
        return decode(text);
    } catch (const ReplayFormatError&) {
        Reject(field, "is not replay array text of the right kind");
    }
}

void RequireSamples(Field field, int samples, int expected) {
    if (samples != expected)
        Reject(field, "has " + std::to_string(samples) + " samples, " +
                          std::string(fieldNames[RootPositions]) + " has " + std::to_string(expected));
}

void RequireFinite(Field field, const std::vector<float>& values) {
    if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); }))
        Reject(field, "holds a value that is not finite");
}

void RequireConditions(Field field, const std::vector<int>& values) {
    if (!std::all_of(values.begin(), values.end(), [](int v) { return v >= 0 && v <= 2; }))
        Reject(field, "holds a condition other than 0, 1 or 2");
}

// Decodes every array once and returns their shared sample count.
int CheckReplayArrays(const ChallengeUpload& upload) {
    auto root = DecodeArray(RootPositions, upload.rootPositions, Replay::ConvertStringToTwoDimensionalFloatArray);
    if (root.lengths[1] != 3) Reject(RootPositions, "must have 3 columns");
    int n = root.lengths[0];
    if (n == 0) Reject(RootPositions, "holds no samples");
    if (n > maxReplaySamples) Reject(RootPositions, "holds too many samples");
    RequireFinite(RootPositions, root.data);

    auto rotations = DecodeArray(RootRotations, upload.rootRotations, Replay::ConvertStringToTwoDimensionalFloatArray);
    if (rotations.lengths[1] != 3) Reject(RootRotations, "must have 3 columns");
    RequireSamples(RootRotations, rotations.lengths[0], n);
    RequireFinite(RootRotations, rotations.data);

    auto wheels = DecodeArray(WheelPositions, upload.wheelPositions, Replay::ConvertStringToThreeDimensionalFloatArray);
    if (wheels.lengths[1] != 4 || wheels.lengths[2] != 3) Reject(WheelPositions, "must be 4 wheels of 3 values");
    RequireSamples(WheelPositions, wheels.lengths[0], n);
    RequireFinite(WheelPositions, wheels.data);

    auto wheelRotations = DecodeArray(WheelXRotations, upload.wheelXRotations, Replay::ConvertStringToTwoDimensionalFloatArray);
    if (wheelRotations.lengths[1] != 4) Reject(WheelXRotations, "must have 4 columns");
    RequireSamples(WheelXRotations, wheelRotations.lengths[0], n);
    RequireFinite(WheelXRotations, wheelRotations.data);

    auto durability = DecodeArray(DurabilityConditions, upload.durabilityConditions, Replay::ConvertStringToOneDimensionalFloatArray);
    RequireSamples(DurabilityConditions, static_cast<int>(durability.size()), n);
    RequireFinite(DurabilityConditions, durability);

    for (auto [field, text] : {std::pair{BoostConditions, &upload.boostConditions},
                               std::pair{StreamConditions, &upload.streamConditions}}) {
        auto conditions = DecodeArray(field, *text, Replay::ConvertStringToIntArray);
        RequireSamples(field, static_cast<int>(conditions.size()), n);
        RequireConditions(field, conditions);
    }

    auto jumps = DecodeArray(JumpConditions, upload.jumpConditions, Replay::ConvertStringToBoolArray);
    RequireSamples(JumpConditions, static_cast<int>(jumps.size()), n);
    return n;
}

}  // namespace

ChallengeUpload ParseChallengeUpload(std::string_view formBody) {
    std::array<std::optional<std::string>, fieldCount> values;
    for (FormField& field : ParseForm(formBody)) {
        auto known = std::find(fieldNames.begin(), fieldNames.end(), field.name);
        if (known == fieldNames.end()) continue;
        auto& value = values[known - fieldNames.begin()];
        if (value) throw BadRequest(field.name + " given twice");
        value = std::move(field.value);
    }
    for (int f = 0; f < fieldCount; ++f)
        if (!values[f]) throw BadRequest("missing field " + std::string(fieldNames[f]));
    auto take = [&](Field f) { return std::move(*values[f]); };

    ChallengeUpload upload;
    upload.trackId = CheckTrackId(take(TrackId));
    upload.bodyLevel = ParseDigit(BodyLevel, *values[BodyLevel]);
    upload.engineLevel = ParseDigit(EngineLevel, *values[EngineLevel]);
    upload.tireLevel = ParseDigit(TireLevel, *values[TireLevel]);
    upload.afterburnerLevel = ParseDigit(AfterburnerLevel, *values[AfterburnerLevel]);
    upload.vehiclePowerGroup = ParseDigit(PowerGroup, *values[PowerGroup]);
    upload.mainBodyMaterialId = CheckText(MainBodyMaterial, take(MainBodyMaterial));
    upload.secondaryBodyMaterialId = CheckText(SecondaryBodyMaterial, take(SecondaryBodyMaterial));
    upload.rimMaterialId = CheckText(RimMaterial, take(RimMaterial));
    upload.rootPositions = take(RootPositions);
    upload.rootRotations = take(RootRotations);
    upload.wheelPositions = take(WheelPositions);
    upload.wheelXRotations = take(WheelXRotations);
    upload.durabilityConditions = take(DurabilityConditions);
    upload.boostConditions = take(BoostConditions);
    upload.streamConditions = take(StreamConditions);
    upload.jumpConditions = take(JumpConditions);
    upload.time = CheckTime(take(Time));
    const std::string& destroyed = *values[GetsDestroyed];
    if (destroyed != "True" && destroyed != "False") Reject(GetsDestroyed, "must be True or False");
    upload.getsDestroyed = destroyed == "True";
    upload.username = CheckText(Username, take(Username));
    upload.sampleCount = CheckReplayArrays(upload);
    return upload;
}

std::string FormatLoadResponse(std::int64_t challengeId, const ChallengeUpload& upload) {
    const std::string* texts[] = {
        &upload.mainBodyMaterialId, &upload.secondaryBodyMaterialId, &upload.rimMaterialId,
        &upload.rootPositions, &upload.rootRotations, &upload.wheelPositions, &upload.wheelXRotations,
        &upload.durabilityConditions, &upload.boostConditions, &upload.streamConditions,
        &upload.jumpConditions, &upload.time,
    };
    std::size_t size = 64 + upload.username.size();
    for (const std::string* text : texts) size += text->size() + 1;

    std::string body;
    body.reserve(size);
    body += std::to_string(challengeId);
    for (int level : {upload.bodyLevel, upload.engineLevel, upload.tireLevel, upload.afterburnerLevel}) {
        body += '~';
        body += static_cast<char>('0' + level);
    }
    for (const std::string* text : texts) {
        body += '~';
        body += *text;
    }
    body += upload.getsDestroyed ? "~True~" : "~False~";
    body += upload.username;
    return body;
}

}  // namespace server
