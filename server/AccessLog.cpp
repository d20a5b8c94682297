#include "server/AccessLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>

namespace server {
namespace {

constexpr std::size_t maxLoggedChars = 256;

std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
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

// Where lines go: stderr, or a file rotated by size. Lines are written
// with O_APPEND to one descriptor; a rotation puts the new file under the
// same descriptor number with dup2, so writers never see it change.
struct LogFile {
    std::mutex rotating;
    std::string path;
    std::size_t maxBytes = 0;  // 0: stderr, never rotated
    std::atomic<std::size_t> bytes = 0;
};
LogFile logFile;

int OpenLog(const std::string& path, int extraFlags) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | extraFlags, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open log " + path);
    return fd;
}

void Rotate() {
    std::lock_guard lock(logFile.rotating);
    if (logFile.bytes < logFile.maxBytes) return;  // another thread rotated first
    if (::rename(logFile.path.c_str(), (logFile.path + ".1").c_str()) != 0) return;
    try {
        int fresh = OpenLog(logFile.path, O_TRUNC);
        ::dup2(fresh, STDERR_FILENO);
        ::close(fresh);
        logFile.bytes = 0;
    } catch (const std::system_error&) {
        // Keep writing to the renamed file rather than lose lines.
    }
}

void WriteLine(std::string& line) {
    line += '\n';
    // A failed write to the log has nowhere to be reported.
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    if (logFile.maxBytes > 0 && (logFile.bytes += line.size()) >= logFile.maxBytes) Rotate();
}

}  // namespace

void LogToFile(const std::string& path, std::size_t maxBytes) {
    int fd = OpenLog(path, 0);
    struct stat status {};
    ::fstat(fd, &status);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    std::lock_guard lock(logFile.rotating);
    logFile.path = path;
    logFile.bytes = static_cast<std::size_t>(status.st_size);
    logFile.maxBytes = maxBytes;
}

void LogAccess(const AccessRecord& record) {
    std::string line = "time=" + Timestamp() + " level=info event=access method=";
    AppendEscaped(line, record.method);
    line += " path=";
    AppendEscaped(line, record.path);
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " status=%u bytes=%zu ms=%.3f remote=", record.status,
                  record.bytes, record.milliseconds);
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
