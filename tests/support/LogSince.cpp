#include "tests/support/LogSince.h"

#include <unistd.h>

#include <algorithm>

namespace test_support {

namespace {
// The whole log in memory; tests never write more than this.
constexpr size_t kKeptLines = 100000;
}  // namespace

LogSince::LogSince() {
    static int marks = 0;
    mark_ = "test log mark " + std::to_string(::getpid()) + "-" + std::to_string(++marks);
    engine::Log::Info(mark_);
}

std::vector<engine::LogLine> LogSince::Lines() const {
    auto all = engine::Log::Recent(kKeptLines);
    auto mark = std::find_if(all.rbegin(), all.rend(),
                             [&](const engine::LogLine& line) { return line.text == mark_; });
    return {mark.base(), all.end()};
}

bool LogSince::Has(engine::LogLevel level, std::string_view part) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
        return line.level == level && line.text.find(part) != std::string::npos;
    });
}

bool LogSince::Has(std::string_view part) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
        return line.text.find(part) != std::string::npos;
    });
}

bool LogSince::HasLine(engine::LogLevel level, std::string_view text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
        return line.level == level && line.text == text;
    });
}

}  // namespace test_support
