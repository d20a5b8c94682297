#include "engine/net/Form.h"

namespace engine {

namespace {
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Written through a pointer into room made first: an upload form is 1.3 MB,
// and appending byte by byte cost more than the rest of sending it.
void AppendEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    size_t escaped = 0;
    for (unsigned char c : text) escaped += !IsUnreserved(c);
    const size_t start = out.size();
    out.resize(start + text.size() + 2 * escaped);
    char* to = out.data() + start;
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            *to++ = static_cast<char>(c);
        } else {
            *to++ = '%';
            *to++ = kHex[c >> 4];
            *to++ = kHex[c & 0xF];
        }
    }
}
}  // namespace

std::string UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEncoded(out, text);
    return out;
}

void Form::Add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

std::string Form::Encode() const {
    std::string out;
    size_t size = 0;
    for (const auto& [name, value] : fields_) size += name.size() + value.size() + 2;
    // Base64 replay texts carry a few "+/=" that grow to three bytes each.
    out.reserve(size + size / 16);
    for (const auto& [name, value] : fields_) {
        if (!out.empty()) out += '&';
        AppendEncoded(out, name);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

}  // namespace engine
