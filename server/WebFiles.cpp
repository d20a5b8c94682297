/*
 * Answers GET and HEAD requests from the files under one folder. Serve has Resolve turn the URL
 * path into a real file inside root, builds an ETag from the file's size and modification time,
 * and reads the file only if the client's copy does not match. Compressible types go out gzipped
 * to clients that accept it, through a cache that Compressed guards with cacheMutex and renews
 * when the version changes. A path without a file gives an empty result, which leaves the answer
 * to the caller.
 */
#include "server/WebFiles.h"

#include <algorithm>
#include <array>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/status.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "server/Gzip.h"

namespace server {
namespace http = boost::beast::http;
namespace fs = std::filesystem;
namespace {

// Texts and the game's binaries shrink; pictures and sounds are compressed already.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes = {{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".txt", "text/plain; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".ico", "image/x-icon"},
    {".ogg", "audio/ogg"},
}};
// An index into kTypes below this means compressible, so a new text type must go before .png and
// raise this count.
constexpr std::size_t kCompressibleTypes = 8;  // the first ones above
// The highest level: a file is compressed once per change, so size wins.
constexpr int kWebGzipLevel = 3;

// The match is case-sensitive: "A.PNG" has no index, so it is sent uncompressed as
// application/octet-stream.
std::optional<std::size_t> TypeIndex(std::string_view fileName) {
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (fileName.ends_with(kTypes[i].first)) return i;
    return std::nullopt;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path's bytes with "%XX" decoded ("+" stays itself in a path); none
// for a broken escape.
std::optional<std::string> DecodePath(std::string_view path) {
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded += path[i];
            continue;
        }
        // Both digits must lie within the path: "%4" is refused, while "%41" gives 4 * 16 + 1 =
        // 65, an 'A'.
        if (i + 2 >= path.size()) return std::nullopt;
        const int high = HexDigit(path[i + 1]), low = HexDigit(path[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

// Whether the client's If-None-Match names this ETag (or is "*").
bool ClientHasCurrentCopy(std::string_view ifNoneMatch, std::string_view etag) {
    if (ifNoneMatch.empty()) return false;
    if (ifNoneMatch == "*") return true;
    std::size_t at = 0;
    while (at < ifNoneMatch.size()) {
        std::size_t comma = ifNoneMatch.find(',', at);
        std::string_view tag = ifNoneMatch.substr(at, comma - at);
        while (tag.starts_with(' ')) tag.remove_prefix(1);
        while (tag.ends_with(' ')) tag.remove_suffix(1);
        // A weak tag counts as a match too, since If-None-Match uses weak comparison.
        if (tag.starts_with("W/")) tag.remove_prefix(2);
        if (tag == etag) return true;
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return false;
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream content;
    content << in.rdbuf();
    return std::move(content).str();
}

}  // namespace

std::string_view ContentTypeOf(std::string_view fileName) {
    const std::optional<std::size_t> type = TypeIndex(fileName);
    return type ? kTypes[*type].second : "application/octet-stream";
}

WebFiles::WebFiles(const fs::path& folder) {
    std::error_code error;
    // Absolute and free of links, because Resolve compares it part by part with canonical file
    // paths.
    root = fs::canonical(folder, error);
    if (error || !fs::is_directory(root))
        throw std::runtime_error("--web: not a folder: " + folder.string());
}

std::optional<fs::path> WebFiles::Resolve(std::string_view urlPath) const {
    if (!urlPath.starts_with('/')) return std::nullopt;
    // Decoding comes before the split into names, so an escaped slash separates names and "%2e%2e"
    // meets the same dot check as "..".
    std::optional<std::string> decoded = DecodePath(urlPath);
    // The length is given because the literal starts with a NUL, which would otherwise end it.
    // Decoded bytes are searched, so "%00" and "%5C" are refused too.
    if (!decoded || decoded->find_first_of(std::string_view("\0\\", 2)) != std::string::npos)
        return std::nullopt;
    // So "/" gives /index.html, while a folder named without its slash fails the regular-file test
    // below.
    if (decoded->ends_with('/')) *decoded += "index.html";
    fs::path candidate = root;
    std::string_view rest = *decoded;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (name.empty()) continue;
        if (name.starts_with('.')) return std::nullopt;  // "..", "." and hidden files
        candidate /= name;
    }
    std::error_code error;
    const fs::path real = fs::canonical(candidate, error);
    if (error || !fs::is_regular_file(real, error)) return std::nullopt;
    // Compares whole path parts, not characters: with root /srv/web, a link to /srv/web2/a differs
    // at "web2" and leaves rootEnd short of the end.
    const auto [rootEnd, realAt] =
        std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end()) return std::nullopt;  // a link out of the folder
    return real;
}

SharedTextBody::value_type WebFiles::Compressed(const fs::path& file, const std::string& version,
                                                std::string_view content) {
    // Held while compressing, so of several requests arriving together for a changed file one
    // compresses it and the rest wait; requests for other compressible files wait as well.
    std::lock_guard lock(cacheMutex);
    CompressedFile& entry = compressed[file];
    if (entry.version != version)
        entry = {version, SharedText(GzipCompress(content, kWebGzipLevel))};
    return entry.gzip;
}

std::optional<Response> WebFiles::Serve(const Request& request, std::string_view urlPath) {
    const std::optional<fs::path> file = Resolve(urlPath);
    if (!file) return std::nullopt;
    Response response(http::status::ok, request.version());
    response.set(http::field::server, "gravcart-server");
    response.keep_alive(request.keep_alive());
    // Comes after Resolve, so only a path that names a file gets a 405.
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        response.result(http::status::method_not_allowed);
        response.set(http::field::allow, "GET, HEAD");
        response.set(http::field::content_type, "text/plain; charset=utf-8");
        response.body() = SharedText("method not allowed");
        response.prepare_payload();
        return response;
    }

    const std::string name = file->filename().string();
    const std::optional<std::size_t> type = TypeIndex(name);
    const bool compressible = type && *type < kCompressibleTypes;
    const bool gzip = compressible && AcceptsGzip(request[http::field::accept_encoding]);
    std::error_code error;
    const auto size = fs::file_size(*file, error);
    const auto modified = fs::last_write_time(*file, error).time_since_epoch().count();
    if (error) return std::nullopt;
    std::ostringstream version;
    version << std::hex << size << '-' << modified;
    // The gzip form has different bytes and so needs its own tag: for a 4096-byte file the tag
    // starts with 1000 (hex) either way, but only the compressed one ends in -gzip.
    const std::string etag = "\"" + version.str() + (gzip ? "-gzip\"" : "\"");

    response.set(http::field::content_type, ContentTypeOf(name));
    response.set(http::field::etag, etag);
    // The build keeps its file names, so the browser asks each time.
    response.set(http::field::cache_control, "no-cache");
    response.set("X-Content-Type-Options", "nosniff");
    // Set on the plain body and the 304 as well, so that a shared cache does not hand the gzip
    // form to a client that did not accept it.
    if (compressible) response.set(http::field::vary, "Accept-Encoding");
    if (ClientHasCurrentCopy(request[http::field::if_none_match], etag)) {
        response.result(http::status::not_modified);
        return response;
    }
    std::string content = ReadWhole(*file);
    SharedTextBody::value_type body;
    if (gzip) {
        body = Compressed(*file, version.str(), content);
        response.set(http::field::content_encoding, "gzip");
    } else {
        body = SharedText(std::move(content));
    }
    // Set by hand because HEAD must report the length that GET would send, while its own body
    // stays empty.
    response.content_length(body->size());
    if (request.method() == http::verb::get) response.body() = std::move(body);
    return response;
}

}  // namespace server
