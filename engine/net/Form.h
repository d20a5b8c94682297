#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Percent-encodes every byte except letters, digits and "-._~", so the text
// can stand anywhere in a URL or a form without changing its meaning.
std::string UrlEncode(std::string_view text);

// An HTML form sent as application/x-www-form-urlencoded: name/value pairs
// in the order they were added (servers that read fields by position see
// them in that order).
class Form {
  public:
    using Field = std::pair<std::string, std::string>;

    void Add(std::string name, std::string value);
    const std::vector<Field>& fields() const { return fields_; }

    // "name=value&name=value" with both sides URL-encoded.
    std::string Encode() const;

  private:
    std::vector<Field> fields_;
};

}  // namespace engine
