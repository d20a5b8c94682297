#include "engine/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>

namespace engine {

namespace {
constexpr size_t kKeptLines = 2000;

struct LogState {
    std::deque<LogLine> recent;
    std::ofstream file;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.echo) std::cerr << '[' << ToString(level) << "] " << text << '\n';
    if (s.file.is_open()) s.file << '[' << ToString(level) << "] " << text << '\n' << std::flush;
    s.recent.push_back({level, std::string(text)});
    if (s.recent.size() > kKeptLines) s.recent.pop_front();
}

void Log::OpenFile(const std::filesystem::path& path) {
    LogState& s = State();
    s.file.close();
    s.file.open(path, std::ios::app);
}

void Log::CloseFile() { State().file.close(); }

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

std::vector<LogLine> Log::Recent(size_t count) {
    const auto& recent = State().recent;
    size_t n = std::min(count, recent.size());
    return {recent.end() - static_cast<std::ptrdiff_t>(n), recent.end()};
}

}  // namespace engine
