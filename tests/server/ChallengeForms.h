#pragma once

// Upload forms as the game sends them, with replay arrays shaped like a real
// drive: a cart locked to its lane plane (x and the sideways rotations fixed)
// crossing hills at changing speed, wheels turning, a few scrapes, boosts,
// airstreams and jumps. Used by the server tests and by the
// server benchmark's seeding.

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "replay/Replay.h"

namespace server_test {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Samples a finished race records besides its race time's steps: the 3 s
// countdown and 3 s past the finish line, as the game records them.
inline constexpr int kCountdownAndRunOutSamples = 302;

// The race time of a finished race of `samples` steps, s; 0 for fewer
// samples than a race records.
inline float RaceTimeOf(int samples) {
    return static_cast<float>(std::max(0, samples - kCountdownAndRunOutSamples)) * 0.02f;
}

struct ChallengeFormSettings {
    int samples = 400;  // physics steps recorded; a full race is about 9300
    std::string trackId = "ICE1";
    int vehiclePowerGroup = 3;
    std::string username = "Frosty Racer";
    unsigned seed = 1;  // different seeds give different drives
};

struct DriveArrays {
    FloatArray2D rootPositions, rootRotations, wheelXRotations;
    FloatArray3D wheelPositions;
    std::vector<float> durability;
    std::vector<int> boost, stream;
    std::vector<bool> jumps;
};

inline DriveArrays SimulateDrive(int samples, unsigned seed) {
    constexpr float step = 0.02f, wheelRadius = 0.35f, pi = 3.14159265f;
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    auto hill = [phase = seed * 0.7f](float z) {
        return 6 * std::sin(z / 45 + phase) + 2.5f * std::sin(z / 11) + 0.4f * std::sin(z / 3.1f);
    };

    DriveArrays d{FloatArray2D({samples, 3}),
                  FloatArray2D({samples, 3}),
                  FloatArray2D({samples, 4}),
                  FloatArray3D({samples, 4, 3}),
                  {},
                  {},
                  {},
                  {}};
    float z = 0, speed = 0, durability = 100, fuel = 100, wheelAngle = 0;
    int boosting = 0, streaming = 0, streamKind = 0;
    for (int i = 0; i < samples; ++i) {
        speed = std::max(0.0f, speed + step * (6 - speed * 0.15f) + 0.05f * noise(random));
        z += speed * step;
        float y = hill(z) + 0.02f * noise(random);
        float pitch = std::atan((hill(z + 0.1f) - hill(z - 0.1f)) / 0.2f) * 180 / pi;
        d.rootPositions.At(i, 0) = -8;
        d.rootPositions.At(i, 1) = y;
        d.rootPositions.At(i, 2) = z;
        d.rootRotations.At(i, 0) = -pitch + 0.3f * noise(random);
        wheelAngle = std::fmod(wheelAngle + speed * step / wheelRadius * 180 / pi, 360.0f);
        for (int w = 0; w < 4; ++w) {
            float along = w < 2 ? 1.1f : -1.1f;
            d.wheelPositions.At(i, w, 0) = -8 + (w % 2 == 0 ? -0.75f : 0.75f);
            d.wheelPositions.At(i, w, 1) = hill(z + along) + wheelRadius + 0.01f * noise(random);
            d.wheelPositions.At(i, w, 2) = z + along * std::cos(pitch * pi / 180);
            d.wheelXRotations.At(i, w) =
                std::fmod(wheelAngle + 0.5f * noise(random) + 360.0f, 360.0f);
        }
        if (chance(random) < 0.002f)
            durability = std::max(0.0f, durability - 5 - 10 * chance(random));
        d.durability.push_back(durability);
        if (boosting == 0 && fuel > 0 && chance(random) < 0.01f)
            boosting = 50 + static_cast<int>(100 * chance(random));
        if (boosting > 0) {
            --boosting;
            fuel = std::max(0.0f, fuel - 0.4f);
        }
        d.boost.push_back(fuel <= 0 ? 2 : boosting > 0 ? 1 : 0);
        if (streaming == 0 && chance(random) < 0.004f) {
            streaming = 100;
            streamKind = chance(random) < 0.5f ? 1 : 2;
        }
        d.stream.push_back(streaming > 0 ? (--streaming, streamKind) : 0);
        d.jumps.push_back(chance(random) < 0.003f);
    }
    return d;
}

// The 21 fields in the order the game sends them.
inline FormFields MakeChallengeFields(const ChallengeFormSettings& settings = {}) {
    DriveArrays drive = SimulateDrive(settings.samples, settings.seed);
    return {
        {"challengeId", "1"},
        {"trackId", settings.trackId},
        {"replayBodyLevel", "3"},
        {"replayEngineLevel", "4"},
        {"replayTireLevel", "2"},
        {"replayAfterburnerLevel", "1"},
        {"replayVehiclePowerGroup", std::to_string(settings.vehiclePowerGroup)},
        {"replayMainBodyMaterialId", "Paint_Red"},
        {"replaySecondaryBodyMaterialId", "Paint_White"},
        {"replayRimMaterialId", "Rim_Chrome"},
        {"replayRootPositions", Replay::ConvertArrayToString(drive.rootPositions)},
        {"replayRootXRotations", Replay::ConvertArrayToString(drive.rootRotations)},
        {"replayWheelPositions", Replay::ConvertArrayToString(drive.wheelPositions)},
        {"replayWheelXRotations", Replay::ConvertArrayToString(drive.wheelXRotations)},
        {"replayDurabilityConditions", Replay::ConvertArrayToString(drive.durability)},
        {"replayBoostConditions", Replay::ConvertArrayToString(drive.boost)},
        {"replayStreamConditions", Replay::ConvertArrayToString(drive.stream)},
        {"replayJumpConditions", Replay::ConvertArrayToString(drive.jumps)},
        {"replayTime", std::to_string(RaceTimeOf(settings.samples)).substr(0, 6)},
        {"replayGetsDestroyed", "False"},
        {"replayUsername", settings.username},
    };
}

// Percent-encodes all but the unreserved characters, as curl_easy_escape does.
inline std::string UrlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

inline std::string EncodeForm(const FormFields& fields) {
    std::string form;
    for (const auto& [name, value] : fields) {
        if (!form.empty()) form += '&';
        form += UrlEncode(name) + "=" + UrlEncode(value);
    }
    return form;
}

// The value of a field, to change or drop in a test.
inline std::string& FieldValue(FormFields& fields, std::string_view name) {
    for (auto& field : fields)
        if (field.first == name) return field.second;
    throw std::invalid_argument("no field " + std::string(name));
}

}  // namespace server_test
