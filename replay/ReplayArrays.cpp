/*
 * Decodes, measures and checks replay arrays by following the rows of kReplayArrays.
 * WhyReplayCannotPlay takes each row's text from the replay, decodes it by the row's kind and
 * compares the result with the row's sample lengths, stopping at the first failure. ShapeText
 * supplies the expected shape for its message.
 */
#include "replay/ReplayArrays.h"

#include "replay/ReplayFormatError.h"

namespace {

// Lengths after the sample count, by kind.
std::size_t SampleRank(ReplayArrayKind kind) {
    switch (kind) {
        case ReplayArrayKind::Float2D:
            return 1;
        case ReplayArrayKind::Float3D:
            return 2;
        default:
            return 0;
    }
}

// Starts at 1 to skip the sample count, which varies by recording: for {200, 4, 3}, 4 is compared
// with lengths[0] and 3 with lengths[1].
template <std::size_t Rank>
bool SampleLengthsAre(const RectangularFloatArray<Rank>& array, const std::array<int, 2>& lengths) {
    for (std::size_t d = 1; d < Rank; ++d)
        if (array.lengths[d] != lengths[d - 1]) return false;
    return true;
}

}  // namespace

ReplayArray DecodeReplayArray(const ReplayArrayField& field, std::string_view text) {
    switch (field.kind) {
        case ReplayArrayKind::Float2D:
            return ArrayText::DecodeFloatArray2D(text);
        case ReplayArrayKind::Float3D:
            return ArrayText::DecodeFloatArray3D(text);
        case ReplayArrayKind::Float:
            return ArrayText::DecodeFloatArray(text);
        case ReplayArrayKind::Int:
            return ArrayText::DecodeIntArray(text);
        case ReplayArrayKind::Bool:
            return ArrayText::DecodeBoolArray(text);
    }
    // Reached only when kind holds none of the enumerators. This is not a ReplayFormatError, so
    // WhyReplayCannotPlay lets it through to its caller.
    throw std::logic_error("unknown replay array kind");
}

int SampleCountOf(const ReplayArray& array) {
    return std::visit(
        []<class Array>(const Array& a) {
            // Rectangular arrays have a lengths member and flat vectors do not, so this picks the
            // right count at compile time.
            if constexpr (requires { a.lengths; }) {
                return a.lengths[0];
            } else {
                return static_cast<int>(a.size());
            }
        },
        array);
}

// The index test relies on the variant's alternatives and the enumerators having the same order;
// reordering one alone breaks it. Flat arrays then pass, having no lengths beyond n.
bool HasSampleShape(const ReplayArrayField& field, const ReplayArray& array) {
    if (array.index() != static_cast<std::size_t>(field.kind)) return false;
    return std::visit(
        [&]<class Array>(const Array& a) {
            if constexpr (requires { a.lengths; }) {
                return SampleLengthsAre(a, field.sampleLengths);
            } else {
                return true;
            }
        },
        array);
}

std::string ShapeText(const ReplayArrayField& field) {
    std::string text = field.kind == ReplayArrayKind::Int    ? "int[n"
                       : field.kind == ReplayArrayKind::Bool ? "bool[n"
                                                             : "float[n";
    for (std::size_t d = 0; d < SampleRank(field.kind); ++d)
        text += ", " + std::to_string(field.sampleLengths[d]);
    return text + "]";
}

std::optional<std::string> WhyReplayCannotPlay(const Replay& replay) {
    for (const ReplayArrayField& field : kReplayArrays) {
        ReplayArray decoded;
        try {
            decoded = DecodeReplayArray(field, replay.*field.text);
        } catch (const ReplayFormatError& error) {
            // Only bad text becomes a reason; other exceptions propagate.
            return std::string(field.element) + " does not decode (" + error.what() + ")";
        }
        if (!HasSampleShape(field, decoded))
            return std::string(field.element) + " is not " + ShapeText(field);
    }
    return std::nullopt;
}
