/*
 * Provides the shared pieces from which record files are written and read: value formatting and
 * parsing, and the handling of the XML document. A writer calls AppendRecordRoot, then AppendText
 * for each field, then ToText; a reader calls ParseRecord and passes element texts to the Parse
 * functions. Bad input of either kind, broken XML or a wrong value, ends in a ReadError.
 */
#include "core/XmlRecord.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/FloatText.h"
#include "engine/TextParsing.h"

namespace Controller::Xml {

namespace {
// `kind` brings its own article: what "time", kind "a number" and text "abc" give: time: "abc" is
// not a number.
[[noreturn]] void Fail(std::string_view what, std::string_view kind, std::string_view text) {
    throw ReadError(std::string(what) + ": \"" + std::string(text) + "\" is not " +
                    std::string(kind));
}

// Fixed notation for decimal exponents from -5 to 14, above and below that
// "1E+15" and "1E-06": the round-trip form the files have always held.
template <class T>
std::string FormatFloating(T value) {
    // NaN and the infinities have no digits, so they must leave before the exponent is taken.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // The sign plays no part in the choice of layout. 0.00001 has exponent -5 and stays fixed;
    // 0.000001 has -6 and becomes "1E-06".
    const int exponent = engine::ShortestDigits(std::fabs(value)).exponent;
    if (exponent >= -5 && exponent < 15)
        return engine::FormatShortest(value, engine::FloatLayout::Fixed);
    std::string text = engine::FormatShortest(value, engine::FloatLayout::Scientific);
    // Relies on the scientific layout containing an 'e'; without one, find would give an index
    // outside the text.
    text[text.find('e')] = 'E';
    return text;
}

template <class T>
T ParseNumber(std::string_view text, std::string_view what, std::string_view kind) {
    std::string_view digits = engine::Trim(text);
    // Integers have no infinity or NaN, so for them these words fall through to the number parser
    // and fail.
    if constexpr (std::is_floating_point_v<T>) {
        if (digits == "INF") return std::numeric_limits<T>::infinity();
        if (digits == "-INF") return -std::numeric_limits<T>::infinity();
        if (digits == "NaN") return std::numeric_limits<T>::quiet_NaN();
    }
    std::optional<T> value = engine::ParseNumber<T>(digits);
    if (!value) Fail(what, kind, text);
    return *value;
}

// pugixml may deliver the output in several pieces, so each call appends.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};
}  // namespace

std::string FormatDouble(double value) { return FormatFloating(value); }
// Formatting as float matters: 0.1f gives "0.1", while widened to double it would need many more
// digits to read back the same.
std::string FormatFloat(float value) { return FormatFloating(value); }
std::string FormatInt(int value) { return std::to_string(value); }
std::string FormatBool(bool value) { return value ? "true" : "false"; }

double ParseDouble(std::string_view text, std::string_view what) {
    return ParseNumber<double>(text, what, "a number");
}

float ParseFloat(std::string_view text, std::string_view what) {
    return ParseNumber<float>(text, what, "a number");
}

int ParseInt(std::string_view text, std::string_view what) {
    return ParseNumber<int>(text, what, "an integer");
}

bool ParseBool(std::string_view text, std::string_view what) {
    std::string_view word = engine::Trim(text);
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    // Fail does not return, so no value is needed here. Other spellings, such as "True", end up
    // here too.
    Fail(what, "true or false", text);
}

bool IsNamed(pugi::xml_node element, const char* name) {
    return std::strcmp(element.name(), name) == 0;
}

// The document must be empty on entry, because the XML declaration has to come first in the file.
pugi::xml_node AppendRecordRoot(pugi::xml_document& document, const char* rootName) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child(rootName);
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    return root;
}

void AppendText(pugi::xml_node parent, const char* elementName, std::string_view text) {
    pugi::xml_node element = parent.append_child(elementName);
    if (!text.empty()) {
        // The view need not be null-terminated but set_value needs a C string, hence the copy.
        element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    }
}

std::string ToText(const pugi::xml_document& document) {
    StringWriter writer;
    document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    // The text is a member of a local, not a local itself, so without the move it would be copied.
    return std::move(writer.text);
}

// The returned node points into `document`, which must outlive it; load_buffer copies `text`,
// which need not.
pugi::xml_node ParseRecord(pugi::xml_document& document, std::string_view text,
                           std::string_view rootName) {
    // A lone whitespace text is a value (a name of spaces), not layout.
    constexpr unsigned kFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), kFlags, pugi::encoding_auto);
    if (!result) {
        throw ReadError(std::string("not readable XML: ") + result.description() + " at byte " +
                        std::to_string(result.offset));
    }
    pugi::xml_node root = document.document_element();
    if (rootName != root.name()) {
        throw ReadError("the root element is \"" + std::string(root.name()) + "\", not \"" +
                        std::string(rootName) + "\"");
    }
    return root;
}

}  // namespace Controller::Xml
