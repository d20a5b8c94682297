#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace test_support {

// The log lines written since it was made, for a test to read what it
// logged (the log keeps its newest lines in memory).
class LogSince {
  public:
    // Writes a mark into the log that the look-ups below start after.
    LogSince();

    std::vector<engine::LogLine> Lines() const;
    // A line of `level` that contains `part` (any line of it for "").
    bool Has(engine::LogLevel level, std::string_view part) const;
    // A line of any level that contains `part`.
    bool Has(std::string_view part) const;
    // A line of `level` that is exactly `text`.
    bool HasLine(engine::LogLevel level, std::string_view text) const;

  private:
    std::string mark_;
};

}  // namespace test_support
