/*
 * Turns the URL-encoded form of an upload into a checked ChallengeUpload, and writes such an
 * upload back out as the '~'-separated text of a download. Parsing decodes the form in place,
 * collects one view per known field, checks the small fields and then decodes the replay arrays to
 * check their shape, length and values. The array text itself is passed on as received, so the
 * upload keeps the decoded form alive for as long as it needs it. A field that fails a check ends
 * the parse with a BadRequest naming it.
 */
#include "server/ChallengeUpload.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "engine/TextParsing.h"
#include "replay/ReplayFormatError.h"
#include "server/FormEncoding.h"

namespace server {
namespace {

// The form fields in the order the game sends them; the replay's arrays sit
// between the rim material and the time, in the order of their table.
enum Field {
    ChallengeId,
    TrackId,
    BodyLevel,
    EngineLevel,
    TireLevel,
    AfterburnerLevel,
    PowerGroup,
    MainBodyMaterial,
    SecondaryBodyMaterial,
    RimMaterial,
    FirstReplayArray,
    // The position depends on the size of the array table: with eight arrays Time would be 18. The
    // enum values index both fieldNames and the values collected by ParseChallengeUpload, so the
    // numbering must stay free of gaps.
    Time = FirstReplayArray + static_cast<int>(kReplayArrays.size()),
    GetsDestroyed,
    Username,
    fieldCount
};

// A name's position is its Field value, so the literal list must follow the enum's order. The
// array names come from the table, which keeps them in step with it.
constexpr auto fieldNames = [] {
    std::array<std::string_view, fieldCount> names = {
        "challengeId",
        "trackId",
        "replayBodyLevel",
        "replayEngineLevel",
        "replayTireLevel",
        "replayAfterburnerLevel",
        "replayVehiclePowerGroup",
        "replayMainBodyMaterialId",
        "replaySecondaryBodyMaterialId",
        "replayRimMaterialId",
    };
    for (std::size_t i = 0; i < kReplayArrays.size(); ++i)
        names[FirstReplayArray + i] = kReplayArrays[i].formField;
    names[Time] = "replayTime";
    names[GetsDestroyed] = "replayGetsDestroyed";
    names[Username] = "replayUsername";
    return names;
}();

constexpr std::size_t maxTextBytes = 128;
// CheckTrackId's message spells this limit out, so the two have to change together.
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
    // The download body separates its fields with '~', so one inside a text would shift all the
    // fields after it.
    if (text.find('~') != std::string::npos) Reject(field, "must not contain '~'");
    return text;
}

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates)
// free of control characters, C0, DEL and C1.
bool IsPrintableUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length; 0 marks a stray continuation byte or an invalid
        // lead.
        int length = byte < 0x80             ? 1
                     : (byte & 0xe0) == 0xc0 ? 2
                     : (byte & 0xf0) == 0xe0 ? 3
                     : (byte & 0xf8) == 0xf0 ? 4
                                             : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the payload bits of the lead byte, 0x1f for two bytes, 0x0f for three,
        // 0x07 for four. For C3 A9 that gives 3, then 3 << 6 | 0x29 = 0xE9, which is accepted.
        std::uint32_t code = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = code << 6 | (next & 0x3f);
        }
        // Indexed by length; a code below its entry was written with more bytes than it needs. C0
        // AF decodes to 0x2F, under the 0x80 that two bytes require, and is refused.
        constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) return false;
        i += length;
    }
    return true;
}

std::string CheckName(std::string text) {
    text = CheckText(Username, std::move(text));
    if (!IsPrintableUtf8(text)) Reject(Username, "must be UTF-8 without control characters");
    return text;
}

std::string CheckTime(std::string text) {
    // An empty time is valid. Otherwise the number is parsed just as a check, and the text is kept
    // as sent.
    if (text.empty()) return text;
    if (text.size() > 32 || !engine::ParseNumber<float>(text))
        Reject(Time, "must be empty or a decimal number");
    return text;
}

void RequireFinite(Field field, const std::vector<float>& values) {
    if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); }))
        Reject(field, "holds a value that is not finite");
}

void RequireConditions(Field field, const std::vector<int>& values) {
    if (!std::all_of(values.begin(), values.end(), [](int v) { return v >= 0 && v <= 2; }))
        Reject(field, "holds a condition other than 0, 1 or 2");
}

// Every float finite, every int a condition 0, 1 or 2; bools need no check.
void RequireSoundValues(Field field, const ReplayArray& array) {
    std::visit(
        [field]<class Array>(const Array& a) {
            if constexpr (std::is_same_v<Array, std::vector<int>>) {
                RequireConditions(field, a);
            } else if constexpr (std::is_same_v<Array, std::vector<float>>) {
                RequireFinite(field, a);
            } else if constexpr (requires { a.data; }) {
                // Array types with a `data` member hold their floats in one flat vector, so a
                // single pass covers them whatever their dimensions.
                RequireFinite(field, a.data);
            }
        },
        array);
}

// Where the upload keeps the text of one of the replay's arrays.
constexpr std::size_t ArrayIndex(std::string Replay::*text) {
    // ReplayArrayOf refers to an entry inside kReplayArrays, so subtracting the table's start
    // gives its index, and callers need not hard-code positions.
    return static_cast<std::size_t>(&ReplayArrayOf(text) - kReplayArrays.data());
}

// Decodes every array once, keeps the two the plausibility check reads, and
// sets their shared sample count: the first array's, which must be 1 to
// maxReplaySamples.
void CheckReplayArrays(ChallengeUpload& upload) {
    int n = 0;
    for (std::size_t i = 0; i < kReplayArrays.size(); ++i) {
        const ReplayArrayField& array = kReplayArrays[i];
        const auto field = static_cast<Field>(FirstReplayArray + i);
        ReplayArray decoded;
        // Decoding errors do not know the form field, so they are turned into a BadRequest that
        // names it.
        try {
            decoded = DecodeReplayArray(array, upload.replayArrays[i]);
        } catch (const ReplayFormatError&) {
            Reject(field, "is not replay array text of the right kind");
        }
        if (!HasSampleShape(array, decoded)) Reject(field, "must be " + ShapeText(array));
        int samples = SampleCountOf(decoded);
        // The first array sets the count the others must match: if it has 300 samples and the next
        // 299, the next one is rejected with both numbers in the message.
        if (i == 0) {
            if (samples == 0) Reject(field, "holds no samples");
            if (samples > maxReplaySamples) Reject(field, "holds too many samples");
            n = samples;
        } else if (samples != n) {
            Reject(field, "has " + std::to_string(samples) + " samples, " +
                              std::string(fieldNames[FirstReplayArray]) + " has " +
                              std::to_string(n));
        }
        RequireSoundValues(field, decoded);
        // Moving comes last because the checks above still read the decoded array. Arrays other
        // than these two are dropped after checking.
        if (i == ArrayIndex(&Replay::rootPositions))
            upload.rootPositions = std::get<FloatArray2D>(std::move(decoded));
        else if (i == ArrayIndex(&Replay::wheelPositions))
            upload.wheelPositions = std::get<FloatArray3D>(std::move(decoded));
    }
    upload.sampleCount = n;
}

}  // namespace

ChallengeUpload ParseChallengeUpload(std::string formBody) {
    // The values collected below are views into this buffer. Holding it by shared pointer keeps
    // the text at one address when ownership passes to the upload.
    auto form = std::make_shared<std::string>(std::move(formBody));
    std::array<std::optional<std::string_view>, fieldCount> values;
    for (const FormFieldView& field : DecodeFormInPlace(*form)) {
        auto known = std::find(fieldNames.begin(), fieldNames.end(), field.name);
        // Unknown fields are ignored, even when repeated; a known one given twice is refused
        // rather than letting one copy win.
        if (known == fieldNames.end()) continue;
        auto& value = values[known - fieldNames.begin()];
        if (value) throw BadRequest(std::string(field.name) + " given twice");
        value = field.value;
    }
    // The load-test players send no name; they race as a nameless driver.
    if (!values[Username]) values[Username].emplace();
    // Runs after the username default, so a missing name passes while any other absent field is
    // reported. Beyond this point each value can be dereferenced.
    for (int f = 0; f < fieldCount; ++f)
        if (!values[f]) throw BadRequest("missing field " + std::string(fieldNames[f]));
    auto take = [&](Field f) { return std::string(*values[f]); };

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
    for (std::size_t i = 0; i < kReplayArrays.size(); ++i)
        upload.replayArrays[i] = *values[FirstReplayArray + i];
    // Only the pointer moves, so the views still to be read below remain valid.
    upload.decodedForm = std::move(form);
    upload.time = CheckTime(take(Time));
    std::string_view destroyed = *values[GetsDestroyed];
    if (destroyed != "True" && destroyed != "False") Reject(GetsDestroyed, "must be True or False");
    upload.getsDestroyed = destroyed == "True";
    upload.username = CheckName(take(Username));
    // Needs upload.replayArrays filled in. Coming last, it also spares decoding the arrays when a
    // small field is already bad.
    CheckReplayArrays(upload);
    return upload;
}

std::string FormatLoadResponse(std::int64_t challengeId, const ChallengeUpload& upload) {
    return std::to_string(challengeId) + FormatLoadResponseAfterId(upload);
}

// The text starts with '~', so it can be prepared before the id is known and joined to it later:
// id 42 and body level 3 begin "42~3~". The track id and power group are not part of it.
std::string FormatLoadResponseAfterId(const ChallengeUpload& upload) {
    const std::string* materials[] = {&upload.mainBodyMaterialId, &upload.secondaryBodyMaterialId,
                                      &upload.rimMaterialId};
    // The 64 covers the parts not added up here: four levels with separators take 8 bytes, the
    // separators of time and name 2, and "~False" 6. Spare room is left for the rest.
    std::size_t size = 64 + upload.username.size() + upload.time.size();
    for (const std::string* text : materials) size += text->size() + 1;
    for (std::string_view text : upload.replayArrays) size += text.size() + 1;

    std::string body;
    body.reserve(size);
    auto field = [&body](std::string_view text) {
        body += '~';
        body += text;
    };
    for (int level :
         {upload.bodyLevel, upload.engineLevel, upload.tireLevel, upload.afterburnerLevel})
        field(std::string(1, static_cast<char>('0' + level)));
    for (const std::string* text : materials) field(*text);
    for (std::string_view text : upload.replayArrays) field(text);
    field(upload.time);
    field(upload.getsDestroyed ? "True" : "False");
    field(upload.username);
    return body;
}

}  // namespace server
