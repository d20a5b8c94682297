#include <gtest/gtest.h>

#include "server/Gzip.h"
#include "tests/server/HttpClient.h"

namespace server {
namespace {

TEST(GzipCompress, WritesAGzipMemberThatDecompressesToTheInput) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "AAEAAAD/////AQAAAAAAAAAHAQAAAAIC" + std::to_string(i);
    std::string compressed = GzipCompress(text);
    ASSERT_GE(compressed.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(compressed[1]), 0x8b);
    EXPECT_LT(compressed.size(), text.size() / 4);
    EXPECT_EQ(server_test::Gunzip(compressed), text);
}

TEST(GzipCompress, CompressesEmptyAndIncompressibleInputAtEveryLevel) {
    std::string noise(300000, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    for (int level = 0; level <= 3; ++level) {
        EXPECT_EQ(server_test::Gunzip(GzipCompress("", level)), "") << level;
        EXPECT_EQ(server_test::Gunzip(GzipCompress(noise, level)), noise) << level;
    }
}

TEST(GzipDecompress, RefusesWhatIsNotOneWholeGzipMemberOrInflatesBeyondTheLimit) {
    std::string member = GzipCompress(std::string(1000, 'x'));
    EXPECT_EQ(GzipDecompress(member), std::string(1000, 'x'));
    const struct {
        const char* what;
        std::string bytes;
        std::size_t maxSize;
    } cases[] = {
        {"plain text", std::string(40, 'x'), 4096},
        {"cut short", member.substr(0, member.size() - 1), 4096},
        {"bytes after it", member + "x", 4096},
        {"a size past the limit", member, 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GzipDecompress(c.bytes, c.maxSize), std::nullopt) << c.what;
}

TEST(GzipWithPrefix, PutsAnUncompressedPrefixBeforeDataDeflatedEarlier) {
    std::string race;
    for (int i = 0; i < 5000; ++i) race += "~AAEAAAD/////AQAAAAAAAAAHAQAAAAIC" + std::to_string(i);
    const struct {
        std::string_view prefix, data;
    } cases[] = {{"42", race}, {"9223372036854775807", "~x"}, {"7", ""}, {"", race}};
    for (const auto& c : cases) {
        std::string member = GzipWithPrefix(c.prefix, DeflateText(c.data));
        EXPECT_EQ(server_test::Gunzip(member), std::string(c.prefix) + std::string(c.data))
            << c.prefix;
    }
    EXPECT_LT(GzipWithPrefix("42", DeflateText(race)).size(), race.size() / 4);
}

TEST(AcceptsGzip, ReadsCodingsAndTheirQualities) {
    const struct {
        std::string_view header;
        bool accepts;
        const char* reason;
    } cases[] = {
        {"", false, "no header: identity only"},
        {"gzip", true, "plain gzip"},
        {"deflate, gzip, br, zstd", true, "libcurl's list"},
        {"GZip", true, "codings are case-insensitive"},
        {"x-gzip", true, "the old name"},
        {"identity", false, "identity only"},
        {"br;q=1.0, gzip;q=0.5", true, "any positive quality"},
        {"gzip;q=0", false, "q=0 forbids"},
        {"gzip; q=0.000", false, "zero with decimals and spaces"},
        {"gzip;q=0.001", true, "small but positive"},
        {"*", true, "any coding"},
        {"*;q=0", false, "any coding, forbidden"},
        {"gzip;q=0, *", false, "naming gzip overrides the wildcard"},
        {"gzipped", false, "a different token"},
        {" , ,gzip", true, "empty list items are skipped"},
    };
    for (const auto& c : cases) EXPECT_EQ(AcceptsGzip(c.header), c.accepts) << c.reason;
}

}  // namespace
}  // namespace server
