#include "server/AccessLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace server {
namespace {

constexpr std::size_t maxLoggedChars = 256;

std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// Printable ASCII other than '"' and '\' as is (spaces too inside quotes);
// everything else as \xHH.
void AppendEscaped(std::string& line, std::string_view text, bool quoted = false) {
    if (text.size() > maxLoggedChars) text = text.substr(0, maxLoggedChars);
    for (unsigned char c : text) {
        if ((c > 0x20 || (quoted && c == ' ')) && c < 0x7f && c != '"' && c != '\\') {
            line += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        }
    }
}

void WriteLine(std::string& line) {
    line += '\n';
    // A failed write to stderr has nowhere to be reported.
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

void LogAccess(const AccessRecord& record) {
    std::string line = "time=" + Timestamp() + " level=info event=access method=";
    AppendEscaped(line, record.method);
    line += " path=";
    AppendEscaped(line, record.path);
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " status=%u bytes=%zu ms=%.3f remote=", record.status, record.bytes,
                  record.milliseconds);
    line += numbers;
    AppendEscaped(line, record.remote);
    line += record.gzip ? " encoding=gzip" : " encoding=identity";
    WriteLine(line);
}

void LogEvent(std::string_view level, std::string_view message) {
    std::string line = "time=" + Timestamp() + " level=";
    AppendEscaped(line, level);
    line += " event=server msg=\"";
    AppendEscaped(line, message, true);
    line += '"';
    WriteLine(line);
}

}  // namespace server
