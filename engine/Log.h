#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's diagnostic log: one line per call, to stderr and, once a file is
// opened, to that file. The last lines are kept in memory for the driver.
class Log {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Appends every later line to this file (created if missing).
    static void OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    // Lines also go to stderr unless switched off (the driver keeps stdout
    // clean, and tests may silence the noise).
    static void SetEchoToStderr(bool echo);
    // The newest `count` lines, oldest first.
    static std::vector<LogLine> Recent(size_t count);
};

}  // namespace engine
