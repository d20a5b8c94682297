// fuzz-build: replay/ArrayText.cpp replay/Base64.cpp replay/Replay.cpp
//
// Arbitrary input into every replay array decoder, twice: once as the text
// itself (exercises Base64), once Base64-encoded first (reaches the stream
// parser with arbitrary bytes). A ReplayFormatError is the expected answer to
// garbage; any other exception, a sanitizer report or a text that decodes
// but does not encode back to itself is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/Base64.h"
#include "replay/Replay.h"

namespace {

template <class Decode>
void Check(std::string_view text, Decode decode) {
    try {
        auto values = decode(text);
        // Decoders accept only canonical texts, so a decoded array must
        // encode to exactly the text it came from.
        if (Replay::ConvertArrayToString(values) != text) {
            std::fprintf(stderr, "decoded text does not encode back to itself\n");
            std::abort();
        }
    } catch (const ReplayFormatError&) {
    }
}

void CheckAllDecoders(std::string_view text) {
    Check(text, Replay::ConvertStringToThreeDimensionalFloatArray);
    Check(text, Replay::ConvertStringToTwoDimensionalFloatArray);
    Check(text, Replay::ConvertStringToOneDimensionalFloatArray);
    Check(text, Replay::ConvertStringToIntArray);
    Check(text, Replay::ConvertStringToBoolArray);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckAllDecoders(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckAllDecoders(Base64Encode({data, size}));
    return 0;
}
