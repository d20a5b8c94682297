#pragma once

#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

// Record files as the save files write them: one element per field, values in
// the XML Schema lexical forms, so files written elsewhere read the same.
namespace Controller::Xml {

// A save file that exists but cannot be read as the record it should hold.
class ReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Shortest text that reads back to the same value; whole numbers have no
// decimal point; infinities and NaN as "INF", "-INF", "NaN".
std::string FormatDouble(double value);
std::string FormatFloat(float value);
std::string FormatInt(int value);
std::string FormatBool(bool value);

// Surrounding whitespace is allowed. Throw ReadError for anything else that
// is not a value of the type, naming `what` (the element) in the message.
double ParseDouble(std::string_view text, std::string_view what);
float ParseFloat(std::string_view text, std::string_view what);
int ParseInt(std::string_view text, std::string_view what);
// "true", "false", "1" or "0".
bool ParseBool(std::string_view text, std::string_view what);

// Element names compare as exact text.
bool IsNamed(pugi::xml_node element, const char* name);

// A root element with the xsi and xsd declarations every record file carries.
pugi::xml_node AppendRecordRoot(pugi::xml_document& document, const char* rootName);
// A child element holding `text`; an empty text gives an empty element.
void AppendText(pugi::xml_node parent, const char* elementName, std::string_view text);
// The document as file text: declaration, two spaces of indent per level,
// UTF-8 without byte-order mark.
std::string ToText(const pugi::xml_document& document);
// Parses file text (with or without byte-order mark) and returns its root
// element, which must be named `rootName`. Throws ReadError.
pugi::xml_node ParseRecord(pugi::xml_document& document, std::string_view text,
                           std::string_view rootName);

}  // namespace Controller::Xml
