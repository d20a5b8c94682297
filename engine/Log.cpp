/*
 * Sends log lines to stderr, to an open file and to a bounded list in memory. The Log functions
 * defined here share one state and hold its mutex while they use it, so lines from several threads
 * do not mix and settings change only between lines.
 */
#include "engine/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {

namespace {
constexpr size_t kKeptLines = 2000;

// Engines on several threads (the load tool) share the one log.
struct LogState {
    std::mutex mutex;
    std::deque<LogLine> recent;
    std::ofstream file;
    bool echo = true;
};

LogState& State() {
    // Built on first use, which C++ makes thread-safe, so logging also works during static
    // initialisation.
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
    std::lock_guard lock(s.mutex);
    if (s.echo) std::cerr << '[' << ToString(level) << "] " << text << '\n';
    // Flushed per line, so the file is current even if the program crashes.
    if (s.file.is_open()) s.file << '[' << ToString(level) << "] " << text << '\n' << std::flush;
    s.recent.push_back({level, std::string(text)});
    if (s.recent.size() > kKeptLines) s.recent.pop_front();
}

void Log::OpenFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Opening fails on a stream that already has a file open, so the old one is closed first.
    s.file.close();
    s.file.open(path, std::ios::app);
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::SetEchoToStderr(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<LogLine> Log::Recent(size_t count) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const auto& recent = s.recent;
    // Asking for 50 lines when 3 are kept gives 3; unclamped, the start would lie before the first
    // line.
    size_t n = std::min(count, recent.size());
    return {recent.end() - static_cast<std::ptrdiff_t>(n), recent.end()};
}

}  // namespace engine
