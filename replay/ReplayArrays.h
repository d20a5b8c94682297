#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "replay/ArrayText.h"
#include "replay/Replay.h"

// The eight sample arrays of a replay, written once: what each holds, and
// its name in every format that carries it. Challenge files, the upload
// form, the load response, the server's checks and the playback all walk
// this table, so an array can never be missed or misnamed in one of them.

// The element type and rank of an array.
enum class ReplayArrayKind : std::uint8_t { Float2D, Float3D, Float, Int, Bool };

// One decoded array; the alternative's index is its ReplayArrayKind.
using ReplayArray = std::variant<FloatArray2D, FloatArray3D, std::vector<float>, std::vector<int>,
                                 std::vector<bool>>;

struct ReplayArrayField {
    std::string_view element;    // element of the challenge files: "root_positions"
    std::string_view formField;  // field of the upload form: "replayRootPositions"
    ReplayArrayKind kind;
    // Lengths of one sample, after the sample count n: 3 values, 4 wheels of
    // 3 values; only as many as the kind has dimensions beyond n.
    std::array<int, 2> sampleLengths{};
    std::string Replay::*text;
};

// In declaration order, which is also the order of the elements in the
// challenge files, of the fields in the upload form and in the load
// response (fields 8 to 15).
inline constexpr std::array<ReplayArrayField, 8> kReplayArrays = {{
    {.element = "root_positions",
     .formField = "replayRootPositions",
     .kind = ReplayArrayKind::Float2D,
     .sampleLengths = {3},
     .text = &Replay::rootPositions},
    {.element = "root_x_rotations",
     .formField = "replayRootXRotations",
     .kind = ReplayArrayKind::Float2D,
     .sampleLengths = {3},
     .text = &Replay::rootRotations},
    {.element = "wheel_positions",
     .formField = "replayWheelPositions",
     .kind = ReplayArrayKind::Float3D,
     .sampleLengths = {4, 3},
     .text = &Replay::wheelPositions},
    {.element = "wheel_x_rotations",
     .formField = "replayWheelXRotations",
     .kind = ReplayArrayKind::Float2D,
     .sampleLengths = {4},
     .text = &Replay::wheelXRotations},
    {.element = "durability_conditions",
     .formField = "replayDurabilityConditions",
     .kind = ReplayArrayKind::Float,
     .text = &Replay::durabilityConditions},
    {.element = "boost_conditions",
     .formField = "replayBoostConditions",
     .kind = ReplayArrayKind::Int,
     .text = &Replay::boostConditions},
    {.element = "stream_conditions",
     .formField = "replayStreamConditions",
     .kind = ReplayArrayKind::Int,
     .text = &Replay::streamConditions},
    {.element = "jump_conditions",
     .formField = "replayJumpConditions",
     .kind = ReplayArrayKind::Bool,
     .text = &Replay::jumpConditions},
}};

// The table's row for one of the replay's text members.
constexpr const ReplayArrayField& ReplayArrayOf(std::string Replay::*text) {
    for (const ReplayArrayField& field : kReplayArrays)
        if (field.text == text) return field;
    throw std::logic_error("not a replay array");
}

// The text as an array of the field's kind, of any sample shape; throws
// ReplayFormatError for anything else.
ReplayArray DecodeReplayArray(const ReplayArrayField& field, std::string_view text);

// The number of samples n: the array's first length.
int SampleCountOf(const ReplayArray& array);

// Whether every sample has the field's lengths (3 columns, 4 wheels of 3).
bool HasSampleShape(const ReplayArrayField& field, const ReplayArray& array);

// The shape as text for messages: "float[n, 4, 3]".
std::string ShapeText(const ReplayArrayField& field);

// Why the replay cannot be played back: the first of its eight arrays that
// does not decode, or not to its sample shape; none when all eight do.
std::optional<std::string> WhyReplayCannotPlay(const Replay& replay);
