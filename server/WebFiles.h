#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/ChallengeService.h"

namespace server {

// The browser game's page and its files (the .html, .js, .wasm and .data of
// its build), served from one folder next to the challenge requests, so
// the page and the server share one origin. Only regular files inside the
// folder are served: no "..", no names starting with ".", no symbolic link
// leading out. Files go gzip-compressed to clients that accept it (each
// compressed once and kept until it changes) with an ETag, and are asked
// for again on every page load ("no-cache"), answered 304 while unchanged.
class WebFiles {
  public:
    // Throws std::runtime_error when `folder` is no readable folder.
    explicit WebFiles(const std::filesystem::path& folder);

    // The answer to a request for the URL path ("/" is "/index.html"): the
    // file for GET and HEAD, 304 when the client's copy is current, 405 for
    // other methods. None when the folder holds no such file.
    std::optional<Response> Serve(const Request& request, std::string_view urlPath);

  private:
    std::optional<std::filesystem::path> Resolve(std::string_view urlPath) const;
    // The file's gzip member, compressed now or taken from earlier.
    SharedTextBody::value_type Compressed(const std::filesystem::path& file,
                                          const std::string& version, std::string_view content);

    std::filesystem::path root;
    std::mutex cacheMutex;
    struct CompressedFile {
        std::string version;
        SharedTextBody::value_type gzip;  // sent to every client as it is
    };
    std::map<std::filesystem::path, CompressedFile> compressed;  // guarded by cacheMutex
};

// The Content-Type of a file name: "text/html; charset=utf-8" for ".html",
// "application/wasm" for ".wasm", "application/octet-stream" when unknown.
std::string_view ContentTypeOf(std::string_view fileName);

}  // namespace server
