#include "server/FormEncoding.h"

namespace server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string DecodeFormComponent(std::string_view text) {
    // Written through a pointer into a string of the largest size: a full
    // race's form is 1.3 MB, and appending byte by byte cost more than the
    // rest of its decoding.
    std::string decoded(text.size(), '\0');
    char* out = decoded.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) throw BadRequest("bad percent escape in form data");
            *out++ = static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            *out++ = c == '+' ? ' ' : c;
        }
    }
    decoded.resize(static_cast<std::size_t>(out - decoded.data()));
    return decoded;
}

std::vector<FormField> ParseForm(std::string_view text) {
    std::vector<FormField> fields;
    while (!text.empty()) {
        std::size_t end = text.find('&');
        std::string_view segment = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (segment.empty()) continue;
        std::size_t equals = segment.find('=');
        if (equals == std::string_view::npos) throw BadRequest("form field without '='");
        fields.push_back({DecodeFormComponent(segment.substr(0, equals)),
                          DecodeFormComponent(segment.substr(equals + 1))});
    }
    return fields;
}

}  // namespace server
