#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "core/Player.h"
#include "core/XmlRecord.h"
#include "replay/Configuration.h"

// The XML layout of the profile and of the configuration record, element
// names fixed by the file format (they differ from the field names).
namespace Controller::Xml {

// Appends a "configuration"-style record under `parent`, named `elementName`.
// A material id that is none gets no element.
void WriteConfiguration(pugi::xml_node parent, const char* elementName,
                        const Configuration& configuration);
// Starts from Configuration() (levels 0, ids none) and overwrites what the
// element holds; unknown children are skipped. Throws ReadError.
ConfigurationRef ReadConfiguration(pugi::xml_node element);

// The whole "PlayerData.xml" text (root "Player").
std::string WritePlayer(const Player& player);
// Starts from Player() and overwrites each field whose element it finds, in
// any order; unknown elements are skipped. Throws ReadError when the text is
// not a profile (malformed, truncated, another root, a bad value).
Player ReadPlayer(std::string_view text);

}  // namespace Controller::Xml
