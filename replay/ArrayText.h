#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "replay/ReplayFormatError.h"

// Number of elements of an array with these lengths; none when a length is
// negative or the count would pass `limit`. Overflow-safe for any lengths.
template <std::size_t Rank>
std::optional<std::size_t> CountElements(
    const std::array<int, Rank>& lengths,
    std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    for (int length : lengths)
        if (length < 0) return std::nullopt;
    for (int length : lengths)
        if (length == 0) return 0;
    std::size_t count = 1;
    for (int length : lengths) {
        auto l = static_cast<std::size_t>(length);
        if (count > limit / l) return std::nullopt;
        count *= l;
    }
    return count;
}

// A rectangular float array, the shape of the replay's position and rotation
// tables: lengths outermost first, elements row-major (last index fastest).
template <std::size_t Rank>
struct RectangularFloatArray {
    std::array<int, Rank> lengths{};
    std::vector<float> data;

    RectangularFloatArray() = default;
    // All elements 0. Throws std::invalid_argument for a negative length.
    explicit RectangularFloatArray(std::array<int, Rank> lengths_)
        : lengths(lengths_), data(CheckedCount(lengths_)) {}
    // Throws std::invalid_argument unless data holds exactly the elements of lengths.
    RectangularFloatArray(std::array<int, Rank> lengths_, std::vector<float> data_)
        : lengths(lengths_), data(std::move(data_)) {
        if (data.size() != CheckedCount(lengths))
            throw std::invalid_argument("array data does not match its lengths");
    }

    // Element at the given indices, one per dimension; throws std::out_of_range
    // outside the lengths.
    template <class... Index>
    requires(sizeof...(Index) == Rank) float& At(Index... index) {
        return data[Offset({static_cast<int>(index)...})];
    }
    template <class... Index>
    requires(sizeof...(Index) == Rank) float At(Index... index) const {
        return data[Offset({static_cast<int>(index)...})];
    }

    bool operator==(const RectangularFloatArray&) const = default;

  private:
    static std::size_t CheckedCount(const std::array<int, Rank>& lengths) {
        auto count = CountElements(lengths);
        if (!count) throw std::invalid_argument("array lengths are negative or too large");
        return *count;
    }
    std::size_t Offset(const std::array<int, Rank>& index) const {
        std::size_t offset = 0;
        for (std::size_t d = 0; d < Rank; ++d) {
            if (index[d] < 0 || index[d] >= lengths[d]) throw std::out_of_range("array index");
            offset =
                offset * static_cast<std::size_t>(lengths[d]) + static_cast<std::size_t>(index[d]);
        }
        return offset;
    }
};

using FloatArray2D = RectangularFloatArray<2>;
using FloatArray3D = RectangularFloatArray<3>;

// The text form of replay arrays: each array written as a binary
// serialization stream (a fixed header, one array record, an end record),
// then Base64. Other clients and the server compare these texts byte for
// byte, so the layout is fixed; docs/replay-format.md describes it.
namespace ArrayText {

std::string Encode(const std::vector<float>& values);
std::string Encode(const std::vector<int>& values);
std::string Encode(const std::vector<bool>& values);
// Throws std::invalid_argument if the array's data does not match its lengths.
std::string Encode(const FloatArray2D& values);
std::string Encode(const FloatArray3D& values);

// Each accepts only the exact text of an array of its own kind and throws
// ReplayFormatError for anything else. No declared length makes it allocate
// more than the text itself can fill.
std::vector<float> DecodeFloatArray(std::string_view text);
std::vector<int> DecodeIntArray(std::string_view text);
std::vector<bool> DecodeBoolArray(std::string_view text);
FloatArray2D DecodeFloatArray2D(std::string_view text);
FloatArray3D DecodeFloatArray3D(std::string_view text);

}  // namespace ArrayText
