#include "server/Gzip.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <boost/beast/core/string.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/TextParsing.h"

namespace server {
namespace {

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

// ISA-L's working memory for each level, 0 to 3 (level 0 needs none).
constexpr std::uint32_t levelBufferSizes[] = {0, ISAL_DEF_LVL1_DEFAULT, ISAL_DEF_LVL2_DEFAULT,
                                              ISAL_DEF_LVL3_DEFAULT};

void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t ReadLittleEndian(const std::uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A gzip member's last eight bytes: the CRC-32 and the length of what it holds.
constexpr std::size_t trailerSize = 8;

}  // namespace

std::string GzipCompress(std::string_view data, int level) {
    return GzipWithPrefix({}, DeflateText(data, level));
}

DeflatedText DeflateText(std::string_view data, int level) {
    if (level < 0 || level > 3) throw std::invalid_argument("deflate level must be 0 to 3");
    if (data.size() > 0xffffffffu) throw std::length_error("deflate input above 4 GiB");
    // Buffers kept per thread: neither is zero-filled nor given back between uploads. The output
    // has room for stored blocks, which ISA-L falls back to when compressing does not pay.
    thread_local std::vector<std::uint8_t> levelBuffer(levelBufferSizes[3]);
    thread_local std::vector<std::uint8_t> output;
    const std::size_t room = data.size() + data.size() / 64 + 1024 + trailerSize;
    if (output.size() < room) output.resize(room);

    isal_zstream stream;
    isal_deflate_stateless_init(&stream);
    stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<std::uint32_t>(data.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<std::uint32_t>(std::min<std::size_t>(room, 0xffffffffu));
    stream.level = static_cast<std::uint32_t>(level);
    stream.level_buf = levelBuffer.data();
    stream.level_buf_size = levelBufferSizes[level];
    stream.end_of_stream = 1;
    stream.flush = NO_FLUSH;
    // ISA-L takes the CRC while the text passes through, and writes it and
    // the length as a gzip trailer after the DEFLATE data.
    stream.gzip_flag = IGZIP_GZIP_NO_HDR;
    if (isal_deflate_stateless(&stream) != COMP_OK || stream.total_out < trailerSize)
        throw std::runtime_error("deflate failed");
    const std::uint8_t* trailer = output.data() + stream.total_out - trailerSize;
    return {.deflated = std::string(reinterpret_cast<const char*>(output.data()),
                                    stream.total_out - trailerSize),
            .crc = ReadLittleEndian(trailer),
            .size = static_cast<std::uint32_t>(data.size())};
}

std::string GzipWithPrefix(std::string_view prefix, const DeflatedText& text) {
    if (prefix.size() > 0xffff) throw std::length_error("gzip prefix above 65535 bytes");
    // Header: magic, DEFLATE, no flags, no time, no extra flags, unknown OS.
    std::string out("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
    out.reserve(out.size() + 5 + prefix.size() + text.deflated.size() + 8);
    // A stored block, not final: its 3 header bits padded to a byte, then
    // LEN and NLEN. It ends on a byte boundary, where the deflated data starts.
    out += '\0';
    auto length = static_cast<std::uint32_t>(prefix.size());
    AppendLittleEndian(out, length, 2);
    AppendLittleEndian(out, ~length & 0xffff, 2);
    out += prefix;
    out += text.deflated;
    // The whole text's CRC from the prefix's and the text's, without reading the text again.
    const auto prefixCrc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(prefix.data()), static_cast<uInt>(prefix.size())));
    AppendLittleEndian(
        out, static_cast<std::uint32_t>(crc32_combine(prefixCrc, text.crc, text.size)), 4);
    AppendLittleEndian(out, static_cast<std::uint32_t>(prefix.size()) + text.size, 4);
    return out;
}

std::optional<std::string> GzipDecompress(std::string_view member, std::size_t maxSize) {
    if (member.size() < 18) return std::nullopt;
    // The trailer's last four bytes hold the size modulo 2^32.
    std::size_t size =
        ReadLittleEndian(reinterpret_cast<const std::uint8_t*>(member.data() + member.size() - 4));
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
