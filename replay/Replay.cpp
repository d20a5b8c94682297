/*
 * Turns recorded samples or ready arrays into the texts a replay stores, and turns those texts
 * back into arrays on demand. The constructor for samples goes through the setters, which flatten
 * vectors into rectangular arrays and pass them to ConvertArrayToString; the constructor for
 * arrays calls that converter directly. Positions are shifted by xOffset in the setters alone, so
 * a getter returns them as stored, with no shift undone. The encoding itself is left to ArrayText.
 */
#include "replay/Replay.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Array lengths are int, so the size is checked before it is narrowed; a larger count throws
// instead of wrapping to a wrong or negative length.
int SampleCount(std::size_t size) {
    if (size > std::size_t(std::numeric_limits<int>::max()))
        throw std::length_error("too many replay samples");
    return static_cast<int>(size);
}

// Rows of x + xShift, y, z.
FloatArray2D VectorRows(const std::vector<engine::Vector3>& samples, float xShift) {
    // Lengths {n, 3} match the three floats written per sample below: two samples fill data[0] to
    // data[5]. The raw pointer has no bounds check, so the lengths and the writes must change
    // together.
    FloatArray2D rows({SampleCount(samples.size()), 3});
    float* out = rows.data.data();
    for (const engine::Vector3& v : samples) {
        *out++ = v.x + xShift;
        *out++ = v.y;
        *out++ = v.z;
    }
    return rows;
}

}  // namespace

// Encodes without a shift, so positions that already carry the offset do not get it twice. The
// configuration pointer is moved in, which shares the object instead of copying it.
Replay::Replay(const FloatArray2D& rootPositionArray, const FloatArray2D& rootRotationArray,
               const FloatArray3D& wheelPositionArray, const FloatArray2D& wheelXRotationArray,
               const std::vector<float>& durabilityArray, const std::vector<int>& boostArray,
               const std::vector<int>& streamArray, float raceTime,
               const std::vector<bool>& jumpArray, bool isDestroyed,
               Controller::ConfigurationRef cartConfiguration)
    : time(raceTime),
      rootPositions(ConvertArrayToString(rootPositionArray)),
      rootRotations(ConvertArrayToString(rootRotationArray)),
      wheelPositions(ConvertArrayToString(wheelPositionArray)),
      wheelXRotations(ConvertArrayToString(wheelXRotationArray)),
      durabilityConditions(ConvertArrayToString(durabilityArray)),
      boostConditions(ConvertArrayToString(boostArray)),
      streamConditions(ConvertArrayToString(streamArray)),
      jumpConditions(ConvertArrayToString(jumpArray)),
      configuration(std::move(cartConfiguration)),
      getsDestroyed(isDestroyed) {}

// The setters read xOffset, which its default member initializer has set to -8 before this body
// runs. The caller must pass lists of equal length, as each is encoded on its own.
Replay::Replay(const std::vector<engine::Vector3>& rootPositionSamples,
               const std::vector<engine::Vector3>& rootRotationSamples,
               const std::vector<WheelPositionSample>& wheelPositionSamples,
               const std::vector<WheelXRotationSample>& wheelXRotationSamples,
               const std::vector<float>& durabilitySamples, const std::vector<int>& boostSamples,
               const std::vector<int>& streamSamples, float raceTime,
               const std::vector<bool>& jumpSamples, bool isDestroyed,
               Controller::ConfigurationRef cartConfiguration)
    : time(raceTime), configuration(std::move(cartConfiguration)), getsDestroyed(isDestroyed) {
    SetRootPositions(rootPositionSamples);
    SetRootRotations(rootRotationSamples);
    SetWheelPositions(wheelPositionSamples);
    SetWheelXRotations(wheelXRotationSamples);
    SetDurabilityConditions(durabilitySamples);
    SetBoostConditions(boostSamples);
    SetStreamConditions(streamSamples);
    SetJumpConditions(jumpSamples);
}

// With the default xOffset of -8, a recorded x of 1.5 is stored as -6.5. The shift becomes part of
// the text, so a later change of xOffset affects only positions set after it.
void Replay::SetRootPositions(const std::vector<engine::Vector3>& samples) {
    rootPositions = ConvertArrayToString(VectorRows(samples, float(xOffset)));
}

// Angles must not move with the lane, hence the shift of 0.
void Replay::SetRootRotations(const std::vector<engine::Vector3>& samples) {
    rootRotations = ConvertArrayToString(VectorRows(samples, 0));
}

// Values run by sample, then wheel, then x, y, z: wheel w of sample s starts at data[12 * s + 3 *
// w], so wheel 2 of sample 1 starts at 18. The wheels get the same shift as the root, which keeps
// them in place relative to the cart.
void Replay::SetWheelPositions(const std::vector<WheelPositionSample>& samples) {
    FloatArray3D values({SampleCount(samples.size()), 4, 3});
    float* out = values.data.data();
    for (const WheelPositionSample& wheels : samples) {
        for (const engine::Vector3& v : wheels) {
            *out++ = v.x + float(xOffset);
            *out++ = v.y;
            *out++ = v.z;
        }
    }
    // Assigned last, so an exception while the array is built or encoded leaves the previous text
    // in place.
    wheelPositions = ConvertArrayToString(values);
}

// One angle per wheel, so wheel w of sample s lands at data[4 * s + w].
void Replay::SetWheelXRotations(const std::vector<WheelXRotationSample>& samples) {
    FloatArray2D values({SampleCount(samples.size()), 4});
    float* out = values.data.data();
    for (const WheelXRotationSample& wheels : samples)
        for (float angle : wheels) *out++ = angle;
    wheelXRotations = ConvertArrayToString(values);
}

void Replay::SetDurabilityConditions(const std::vector<float>& samples) {
    durabilityConditions = ConvertArrayToString(samples);
}
void Replay::SetBoostConditions(const std::vector<int>& samples) {
    boostConditions = ConvertArrayToString(samples);
}
void Replay::SetStreamConditions(const std::vector<int>& samples) {
    streamConditions = ConvertArrayToString(samples);
}
void Replay::SetJumpConditions(const std::vector<bool>& samples) {
    jumpConditions = ConvertArrayToString(samples);
}

std::string Replay::ConvertArrayToString(const FloatArray2D& values) {
    return ArrayText::Encode(values);
}
std::string Replay::ConvertArrayToString(const FloatArray3D& values) {
    return ArrayText::Encode(values);
}
std::string Replay::ConvertArrayToString(const std::vector<float>& values) {
    return ArrayText::Encode(values);
}
std::string Replay::ConvertArrayToString(const std::vector<int>& values) {
    return ArrayText::Encode(values);
}
std::string Replay::ConvertArrayToString(const std::vector<bool>& values) {
    return ArrayText::Encode(values);
}

// The decoders all take a string_view and C++ cannot overload on the return type alone, so each
// has its own name, unlike the encoders above.
FloatArray3D Replay::ConvertStringToThreeDimensionalFloatArray(std::string_view text) {
    return ArrayText::DecodeFloatArray3D(text);
}
FloatArray2D Replay::ConvertStringToTwoDimensionalFloatArray(std::string_view text) {
    return ArrayText::DecodeFloatArray2D(text);
}
std::vector<float> Replay::ConvertStringToOneDimensionalFloatArray(std::string_view text) {
    return ArrayText::DecodeFloatArray(text);
}
std::vector<int> Replay::ConvertStringToIntArray(std::string_view text) {
    return ArrayText::DecodeIntArray(text);
}
std::vector<bool> Replay::ConvertStringToBoolArray(std::string_view text) {
    return ArrayText::DecodeBoolArray(text);
}

// Checks the kind of array but not its column count; HasSampleShape is the test for three columns.
FloatArray2D Replay::GetRootPositions() const {
    return ConvertStringToTwoDimensionalFloatArray(rootPositions);
}
FloatArray2D Replay::GetRootRotations() const {
    return ConvertStringToTwoDimensionalFloatArray(rootRotations);
}
FloatArray3D Replay::GetWheelPositions() const {
    return ConvertStringToThreeDimensionalFloatArray(wheelPositions);
}
FloatArray2D Replay::GetWheelXRotations() const {
    return ConvertStringToTwoDimensionalFloatArray(wheelXRotations);
}
std::vector<float> Replay::GetDurabilityConditions() const {
    return ConvertStringToOneDimensionalFloatArray(durabilityConditions);
}
std::vector<int> Replay::GetBoostConditions() const {
    return ConvertStringToIntArray(boostConditions);
}
std::vector<int> Replay::GetStreamConditions() const {
    return ConvertStringToIntArray(streamConditions);
}
std::vector<bool> Replay::GetJumpConditions() const {
    return ConvertStringToBoolArray(jumpConditions);
}
