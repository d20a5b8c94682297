#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "replay/ArrayText.h"
#include "replay/Configuration.h"

// One recorded drive: per physics step the cart's and its four wheels' pose
// and four per-step conditions, each series kept as array text (see
// ArrayText.h), plus the race time, the explosion flag and the cart build.
// A plain record: the texts are what uploads and challenge files carry, and
// nothing decoded is cached, so a failed decode can never leave it half-changed.
//
// Wheel order wherever there are four: front-left, front-right, back-left,
// back-right. All eight arrays hold the same number of samples n.
class Replay {
  public:
    // Four wheel positions of one sample, and the four wheel angles about x.
    using WheelPositionSample = std::array<engine::Vector3, 4>;
    using WheelXRotationSample = std::array<float, 4>;

    float time = 0;                    // race clock when the recording ended, s
    std::string rootPositions;         // float[n, 3]: cart root world position, x + xOffset, y, z
    std::string rootRotations;         // float[n, 3]: cart root local Euler angles, degrees
    std::string wheelPositions;        // float[n, 4, 3]: wheel world positions, x + xOffset, y, z
    std::string wheelXRotations;       // float[n, 4]: wheel world Euler angle about x, degrees
    std::string durabilityConditions;  // float[n]: the cart's current durability
    std::string boostConditions;       // int[n]: 0 not boosting, 1 boosting, 2 fuel empty
    std::string streamConditions;      // int[n]: airstream condition 0, 1 or 2
    std::string jumpConditions;        // bool[n]: true in the step a jump began
    Controller::ConfigurationRef configuration;  // the recorder's is the profile's own object
    // Added to recorded x so that a drive in the player's lane (x = 0) plays
    // back in the challenger's lane (x = -8) unchanged.
    int xOffset = -8;
    bool getsDestroyed = false;  // the cart exploded during the race

    Replay() = default;
    // From decoded arrays (downloaded challenges): stored as given, no offset added.
    Replay(const FloatArray2D& rootPositions, const FloatArray2D& rootRotations,
           const FloatArray3D& wheelPositions, const FloatArray2D& wheelXRotations,
           const std::vector<float>& durabilityConditions, const std::vector<int>& boostConditions,
           const std::vector<int>& streamConditions, float time,
           const std::vector<bool>& jumpConditions, bool isDestroyed,
           Controller::ConfigurationRef configuration);
    // From recorded samples, one entry per physics step: positions get xOffset on x.
    Replay(const std::vector<engine::Vector3>& rootPositions,
           const std::vector<engine::Vector3>& rootRotations,
           const std::vector<WheelPositionSample>& wheelPositions,
           const std::vector<WheelXRotationSample>& wheelXRotations,
           const std::vector<float>& durabilityConditions, const std::vector<int>& boostConditions,
           const std::vector<int>& streamConditions, float time,
           const std::vector<bool>& jumpConditions, bool isDestroyed,
           Controller::ConfigurationRef configuration);

    // Each stores the text of one sample list; positions move by xOffset on x.
    void SetRootPositions(const std::vector<engine::Vector3>& samples);
    void SetRootRotations(const std::vector<engine::Vector3>& samples);
    void SetWheelPositions(const std::vector<WheelPositionSample>& samples);
    void SetWheelXRotations(const std::vector<WheelXRotationSample>& samples);
    void SetDurabilityConditions(const std::vector<float>& samples);
    void SetBoostConditions(const std::vector<int>& samples);
    void SetStreamConditions(const std::vector<int>& samples);
    void SetJumpConditions(const std::vector<bool>& samples);

    // The text of an array.
    static std::string ConvertArrayToString(const FloatArray2D& values);
    static std::string ConvertArrayToString(const FloatArray3D& values);
    static std::string ConvertArrayToString(const std::vector<float>& values);
    static std::string ConvertArrayToString(const std::vector<int>& values);
    static std::string ConvertArrayToString(const std::vector<bool>& values);

    // Text back to an array; ReplayFormatError unless the text is exactly an
    // array of that kind.
    static FloatArray3D ConvertStringToThreeDimensionalFloatArray(std::string_view text);
    static FloatArray2D ConvertStringToTwoDimensionalFloatArray(std::string_view text);
    static std::vector<float> ConvertStringToOneDimensionalFloatArray(std::string_view text);
    static std::vector<int> ConvertStringToIntArray(std::string_view text);
    static std::vector<bool> ConvertStringToBoolArray(std::string_view text);

    // Each decodes its text anew on every call; ReplayFormatError if it is not valid.
    FloatArray2D GetRootPositions() const;
    FloatArray2D GetRootRotations() const;
    FloatArray3D GetWheelPositions() const;
    FloatArray2D GetWheelXRotations() const;
    std::vector<float> GetDurabilityConditions() const;
    std::vector<int> GetBoostConditions() const;
    std::vector<int> GetStreamConditions() const;
    std::vector<bool> GetJumpConditions() const;

    float GetTime() const { return time; }
    bool GetsDestroyed() const { return getsDestroyed; }
    Controller::ConfigurationRef GetConfiguration() const { return configuration; }

    // The record serializer's collection hook; a replay takes no items.
    template <class T>
    void Add(const T&) {}

    // Same texts, values and configuration object.
    bool operator==(const Replay&) const = default;
};
