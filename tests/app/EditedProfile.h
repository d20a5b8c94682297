#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

// A data folder holding a new player's profile, as a real driver saved it,
// with text edits made to its PlayerData.xml: each a regular expression and
// its replacement, in order.
class EditedProfile {
  public:
    using Edit = std::pair<std::string, std::string>;
    explicit EditedProfile(const std::vector<Edit>& edits);

    const std::filesystem::path& path() const { return folder_.path(); }

  private:
    test_support::TempFolder folder_{"profile"};
};
