#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Input that a client should not have sent; its text is the short reason the
// client gets back with HTTP 400.
class BadRequest : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FormField {
    std::string name;
    std::string value;
};

// One name or value of application/x-www-form-urlencoded text: "+" is a
// space and "%XX" (either case of hex digit) is that byte. A "%" that is not
// followed by two hex digits throws BadRequest.
std::string DecodeFormComponent(std::string_view text);

struct FormFieldView {
    std::string_view name;
    std::string_view value;
};

// ParseForm without copies: decodes every name and value where it lies in
// `text` (a decoded text is never longer) and returns views into `text`,
// valid while it is neither changed nor freed. The bytes between the fields
// are left over.
std::vector<FormFieldView> DecodeFormInPlace(std::string& text);

// Splits "a=1&b=2" into its fields, in order, decoding both sides. Empty
// segments (as in "a=1&&b=2" or a trailing "&") are skipped; a segment
// without "=" throws BadRequest. Repeated names are kept, in order.
std::vector<FormField> ParseForm(std::string_view text);

}  // namespace server
