#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Compression level (ISA-L's igzip, 0 to 3) of stored challenges, compressed
// once at upload: the upload's largest cost. On a full race's body
// (bench/server) level 1 gives 0.408 of the size in about 2.3 ms, where
// libdeflate's level 1 took 7.6 ms for 0.401 and its level 6 17 ms for 0.398.
inline constexpr int storedGzipLevel = 1;

// The gzip member (RFC 1952) of `data`, as sent with Content-Encoding: gzip.
std::string GzipCompress(std::string_view data, int level = storedGzipLevel);

// A text deflated before the bytes that go in front of it are known (a
// challenge's id): the costly half of a gzip member that GzipWithPrefix
// finishes without reading the text again.
struct DeflatedText {
    std::string deflated;    // raw DEFLATE (RFC 1951), its last block marked final
    std::uint32_t crc = 0;   // CRC-32 of the text
    std::uint32_t size = 0;  // its length in bytes
};

// `data` deflated (at most 4 GiB), its CRC taken on the way.
DeflatedText DeflateText(std::string_view data, int level = storedGzipLevel);

// The gzip member of prefix + the text: the prefix (at most 65535 bytes)
// goes in front as an uncompressed block, so a body whose first bytes are
// known only at the end (its id) is compressed early.
std::string GzipWithPrefix(std::string_view prefix, const DeflatedText& text);

// What a gzip member holds; none when it is no single gzip member or would
// inflate to more than maxSize bytes.
std::optional<std::string> GzipDecompress(std::string_view member,
                                          std::size_t maxSize = 64 * 1024 * 1024);

// Whether an Accept-Encoding header value admits gzip: "gzip" or "x-gzip"
// with a non-zero q, or "*" with a non-zero q when gzip is not named.
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace server
