#include "server/Gzip.h"

#include <libdeflate.h>

#include <boost/beast/core/string.hpp>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "engine/TextParsing.h"

namespace server {
namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Whether a q parameter list ("q=0.5", "q=0") leaves the coding acceptable.
bool QualityIsPositive(std::string_view parameters) {
    while (!parameters.empty()) {
        std::size_t end = parameters.find(';');
        std::string_view parameter = engine::Trim(parameters.substr(0, end));
        parameters =
            end == std::string_view::npos ? std::string_view{} : parameters.substr(end + 1);
        if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') ||
            parameter[1] != '=')
            continue;
        std::string_view value = parameter.substr(2);
        // Any digit other than 0 makes q positive: "0", "0.0", "0.000" are the zero forms.
        return value.find_first_of("123456789") != std::string_view::npos;
    }
    return true;
}

// Compressors are large and costly to set up: one per thread and level.
libdeflate_compressor* Compressor(int level) {
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    thread_local int compressorLevel = -1;
    if (!compressor || compressorLevel != level) {
        compressor.reset(libdeflate_alloc_compressor(level));
        if (!compressor) throw std::bad_alloc();
        compressorLevel = level;
    }
    return compressor.get();
}

void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

std::string GzipCompress(std::string_view data, int level) {
    libdeflate_compressor* compressor = Compressor(level);
    std::string out(libdeflate_gzip_compress_bound(compressor, data.size()), '\0');
    std::size_t size =
        libdeflate_gzip_compress(compressor, data.data(), data.size(), out.data(), out.size());
    out.resize(size);
    return out;
}

std::string DeflateCompress(std::string_view data, int level) {
    libdeflate_compressor* compressor = Compressor(level);
    std::string out(libdeflate_deflate_compress_bound(compressor, data.size()), '\0');
    std::size_t size =
        libdeflate_deflate_compress(compressor, data.data(), data.size(), out.data(), out.size());
    out.resize(size);
    return out;
}

std::string GzipWithPrefix(std::string_view prefix, std::string_view data,
                           std::string_view deflatedData) {
    if (prefix.size() > 0xffff) throw std::length_error("gzip prefix above 65535 bytes");
    // Header: magic, DEFLATE, no flags, no time, no extra flags, unknown OS.
    std::string out("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
    out.reserve(out.size() + 5 + prefix.size() + deflatedData.size() + 8);
    // A stored block, not final: its 3 header bits padded to a byte, then
    // LEN and NLEN. It ends on a byte boundary, where the deflated data starts.
    out += '\0';
    auto length = static_cast<std::uint32_t>(prefix.size());
    AppendLittleEndian(out, length, 2);
    AppendLittleEndian(out, ~length & 0xffff, 2);
    out += prefix;
    out += deflatedData;
    std::uint32_t crc = libdeflate_crc32(libdeflate_crc32(0, prefix.data(), prefix.size()),
                                         data.data(), data.size());
    AppendLittleEndian(out, crc, 4);
    AppendLittleEndian(out, static_cast<std::uint32_t>(prefix.size() + data.size()), 4);
    return out;
}

std::optional<std::string> GzipDecompress(std::string_view member, std::size_t maxSize) {
    if (member.size() < 18) return std::nullopt;
    // The trailer's last four bytes hold the size modulo 2^32.
    auto tail = reinterpret_cast<const unsigned char*>(member.data() + member.size() - 4);
    std::size_t size =
        tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<std::size_t>(tail[3]) << 24;
    if (size > maxSize) return std::nullopt;
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>
        decompressor(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::string out(size, '\0');
    std::size_t read = 0;
    if (libdeflate_gzip_decompress_ex(decompressor.get(), member.data(), member.size(), out.data(),
                                      out.size(), &read, nullptr) != LIBDEFLATE_SUCCESS ||
        read != member.size())
        return std::nullopt;
    return out;
}

bool AcceptsGzip(std::string_view acceptEncoding) {
    std::optional<bool> gzip, any;
    while (!acceptEncoding.empty()) {
        std::size_t end = acceptEncoding.find(',');
        std::string_view item = acceptEncoding.substr(0, end);
        acceptEncoding =
            end == std::string_view::npos ? std::string_view{} : acceptEncoding.substr(end + 1);
        std::size_t semicolon = item.find(';');
        std::string_view coding = engine::Trim(item.substr(0, semicolon));
        bool positive =
            semicolon == std::string_view::npos || QualityIsPositive(item.substr(semicolon + 1));
        if (boost::beast::iequals(coding, "gzip") || boost::beast::iequals(coding, "x-gzip"))
            gzip = gzip.value_or(false) || positive;
        else if (coding == "*")
            any = positive;
    }
    return gzip.value_or(any.value_or(false));
}

}  // namespace server
