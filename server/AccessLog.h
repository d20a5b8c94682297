#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// One finished request, as the access log shows it. Bodies and query values
// are never logged: they carry player data.
struct AccessRecord {
    std::string_view method;  // "-" when the request did not parse
    std::string_view path;    // the target up to "?"
    unsigned status = 0;
    std::size_t bytes = 0;    // body bytes sent
    double milliseconds = 0;  // from the end of the request header to the end of the response
    std::string_view remote;  // peer address
    bool gzip = false;        // body sent gzip-encoded
};

// Lines on stderr in logfmt, one write each so threads never interleave:
//   time=2024-05-01T12:00:00.123Z level=info event=access method=GET path=/ServerStatus.php
//     status=200 bytes=2 ms=0.041 remote=127.0.0.1 encoding=identity
// Untrusted text (the path) is escaped, so a line is always one line.
void LogAccess(const AccessRecord& record);

// From now on, writes the lines to the file at `path` instead of stderr.
// Once it holds more than maxBytes it is renamed to path + ".1" (replacing
// the one before) and a new one begun, so the log never takes more than
// about twice maxBytes. Throws std::system_error when the file cannot be opened.
void LogToFile(const std::string& path, std::size_t maxBytes);

// A line outside any request: start-up, shutdown, store failures.
//   time=... level=error event=server msg="store: disk I/O error"
void LogEvent(std::string_view level, std::string_view message);

}  // namespace server
