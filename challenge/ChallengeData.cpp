#include "challenge/ChallengeData.h"

#include <memory>

#include "challenge/NumberText.h"

namespace Controller {

namespace {
// Header, ObjectNull record, MessageEnd: what a serializer writes for an
// array reference that is null.
constexpr std::string_view kNullArrayText = "AAEAAAD/////AQAAAAAAAAAKCw==";

// Decodes one text, or marks it as holding no array.
template <class Decode>
auto DecodeOrMark(const std::string& text, bool& holdsNoArray, Decode decode) {
    using Array = decltype(decode(text));
    if (text == kNullArrayText) {
        holdsNoArray = true;
        return Array{};
    }
    return decode(text);
}
}  // namespace

std::vector<std::string_view> SplitChallengeFields(std::string_view body) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        size_t tilde = body.find('~', start);
        if (tilde == std::string_view::npos) {
            fields.push_back(body.substr(start));
            return fields;
        }
        fields.push_back(body.substr(start, tilde - start));
        start = tilde + 1;
    }
}

std::optional<ChallengeData> ParseChallengeFields(const std::vector<std::string_view>& f) {
    if (f.size() < kChallengeFieldCount) return std::nullopt;
    using NumberText::ParseIntOrZero;
    ChallengeData d;
    d.challengeId = f[0];
    d.bodyLevel = ParseIntOrZero(f[1]);
    d.engineLevel = ParseIntOrZero(f[2]);
    d.tireLevel = ParseIntOrZero(f[3]);
    d.afterburnerLevel = ParseIntOrZero(f[4]);
    d.mainBodyMaterialId = f[5];
    d.secondaryBodyMaterialId = f[6];
    d.rimMaterialId = f[7];
    d.rootPositions = f[8];
    d.rootRotations = f[9];
    d.wheelPositions = f[10];
    d.wheelXRotations = f[11];
    d.durabilityConditions = f[12];
    d.boostConditions = f[13];
    d.streamConditions = f[14];
    d.jumpConditions = f[15];
    d.time = NumberText::ParseSingleOrZero(f[16]);
    d.getsDestroyed = f[17] == "True";
    d.username = f[18];
    return d;
}

PlayerChallengeRef BuildPlayerChallenge(const ChallengeData& d) {
    bool holdsNoArray = false;
    auto rootPositions = DecodeOrMark(d.rootPositions, holdsNoArray,
                                      Replay::ConvertStringToTwoDimensionalFloatArray);
    auto rootRotations = DecodeOrMark(d.rootRotations, holdsNoArray,
                                      Replay::ConvertStringToTwoDimensionalFloatArray);
    auto wheelPositions = DecodeOrMark(d.wheelPositions, holdsNoArray,
                                       Replay::ConvertStringToThreeDimensionalFloatArray);
    auto wheelXRotations = DecodeOrMark(d.wheelXRotations, holdsNoArray,
                                        Replay::ConvertStringToTwoDimensionalFloatArray);
    auto durability = DecodeOrMark(d.durabilityConditions, holdsNoArray,
                                   Replay::ConvertStringToOneDimensionalFloatArray);
    auto boost = DecodeOrMark(d.boostConditions, holdsNoArray, Replay::ConvertStringToIntArray);
    auto stream = DecodeOrMark(d.streamConditions, holdsNoArray, Replay::ConvertStringToIntArray);
    auto jump = DecodeOrMark(d.jumpConditions, holdsNoArray, Replay::ConvertStringToBoolArray);
    if (holdsNoArray) return nullptr;

    auto configuration = std::make_shared<Configuration>(
        d.bodyLevel, d.engineLevel, d.tireLevel, d.afterburnerLevel, d.mainBodyMaterialId,
        d.secondaryBodyMaterialId, d.rimMaterialId);
    Replay replay(rootPositions, rootRotations, wheelPositions, wheelXRotations, durability, boost,
                  stream, d.time, jump, d.getsDestroyed, std::move(configuration));
    return std::make_shared<PlayerChallenge>(d.challengeId, std::string{}, d.username,
                                             std::move(replay));
}

}  // namespace Controller
