/*
 * Decodes URL-encoded forms inside the buffer that holds them. The text is cut at "&" and "="
 * while still encoded, and each side is then decoded onto its own start, so the results are views
 * with unused bytes behind them. The copying variants run the same code on a private copy of their
 * input.
 */
#include "server/FormEncoding.h"

#include <algorithm>
#include <cstring>

namespace server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns `last` instead of null when nothing is found, so that two results can be compared with
// std::min.
const char* Find(const char* from, const char* last, char c) {
    const auto* found = static_cast<const char*>(std::memchr(from, c, last - from));
    return found ? found : last;
}

// Decodes [first, last) onto itself, since decoding never lengthens, and
// returns the decoded end. The text between escapes (a full race's Base64
// has one every 75 characters, and no '+') moves as whole spans: byte by
// byte, its 1.3 MB form cost more than the rest of its decoding.
char* DecodeInPlace(char* first, char* last) {
    char* out = first;
    const char* in = first;
    const char* percent = Find(in, last, '%');
    const char* plus = Find(in, last, '+');
    for (;;) {
        const char* special = std::min(percent, plus);
        const auto span = static_cast<std::size_t>(special - in);
        // Nothing has to move until the first "%XX" has made the output shorter; after that the
        // spans may overlap, hence memmove.
        if (out != in) std::memmove(out, in, span);
        out += span;
        in = special;
        if (in == last) return out;
        if (in == plus) {
            *out++ = ' ';
            // Only the mark just used is searched for again; the other still lies ahead, so long
            // spans are not rescanned.
            plus = Find(++in, last, '+');
            continue;
        }
        // Both digits must lie before `last`: a text ending in "%4" gives -1 here and is refused,
        // not read past its end.
        int high = last - in > 2 ? HexValue(in[1]) : -1;
        int low = last - in > 2 ? HexValue(in[2]) : -1;
        if (high < 0 || low < 0) throw BadRequest("bad percent escape in form data");
        *out++ = static_cast<char>(high * 16 + low);
        in += 3;
        // `plus` stays valid, as the two characters skipped were hex digits. "%4a" became 4 * 16 +
        // 10 = 74, the letter "J".
        percent = Find(in, last, '%');
    }
}

}  // namespace

std::string DecodeFormComponent(std::string_view text) {
    std::string decoded(text);
    decoded.resize(static_cast<std::size_t>(
        DecodeInPlace(decoded.data(), decoded.data() + decoded.size()) - decoded.data()));
    return decoded;
}

std::vector<FormFieldView> DecodeFormInPlace(std::string& text) {
    std::vector<FormFieldView> fields;
    char* rest = text.data();
    char* const end = rest + text.size();
    while (rest < end) {
        // Splitting comes before decoding, so a "%26" inside a value becomes "&" without ending
        // the field.
        auto* ampersand = static_cast<char*>(std::memchr(rest, '&', end - rest));
        char* segmentEnd = ampersand ? ampersand : end;
        char* segment = rest;
        rest = ampersand ? ampersand + 1 : end;
        if (segment == segmentEnd) continue;
        // The first "=" divides the segment: "a=b=c" is the name "a" with the value "b=c".
        auto* equals = static_cast<char*>(std::memchr(segment, '=', segmentEnd - segment));
        if (!equals) throw BadRequest("form field without '='");
        char* nameEnd = DecodeInPlace(segment, equals);
        char* valueEnd = DecodeInPlace(equals + 1, segmentEnd);
        fields.push_back({{segment, static_cast<std::size_t>(nameEnd - segment)},
                          {equals + 1, static_cast<std::size_t>(valueEnd - equals - 1)}});
    }
    return fields;
}

std::vector<FormField> ParseForm(std::string_view text) {
    std::string decoded(text);
    std::vector<FormField> fields;
    // The views point into the local `decoded`, so the fields must own copies before it goes.
    for (const FormFieldView& field : DecodeFormInPlace(decoded))
        fields.push_back({std::string(field.name), std::string(field.value)});
    return fields;
}

}  // namespace server
