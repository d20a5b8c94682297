#pragma once

#include <string>
#include <string_view>

namespace Controller {

// A driver's name as the game shows and keeps it, from text that came from
// a file or the network: text that is not UTF-8 gives an empty name (the
// lobby renames empty names), and control characters (C0, DEL, C1; NUL and
// the escape that starts terminal codes among them) are dropped.
std::string CleanName(std::string_view raw);

}  // namespace Controller
