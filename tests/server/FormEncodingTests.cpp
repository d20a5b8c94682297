#include <gtest/gtest.h>

#include "server/FormEncoding.h"

namespace server {
namespace {

struct DecodeCase {
    std::string_view encoded;
    std::string decoded;
    const char* reason;
};

TEST(DecodeFormComponent, DecodesPlusesAndPercentEscapes) {
    const DecodeCase cases[] = {
        {"plain", "plain", "unreserved characters stay"},
        {"a+b", "a b", "'+' is a space"},
        {"a%2Bb", "a+b", "an escaped '+' is a plus, as in Base64 text"},
        {"%2f%2F", "//", "hex digits in either case"},
        {"%3D%3D", "==", "Base64 padding"},
        {"%7E~", "~~", "'~' escaped or not"},
        {"%00", std::string(1, '\0'), "a zero byte is a byte like any other"},
        {"%E2%82%AC", "\xE2\x82\xAC", "UTF-8 bytes pass through"},
        {"%25", "%", "an escaped percent sign"},
        {"x+%41+y%2b%2B++z", "x A y++  z", "pluses and escapes side by side"},
        {"", "", "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeFormComponent(c.encoded), c.decoded) << c.reason;
}

TEST(DecodeFormComponent, RejectsPercentSignsWithoutTwoHexDigits) {
    for (std::string_view bad : {"%", "%4", "abc%", "%G0", "%0G", "%%41", "% 41"})
        EXPECT_THROW(DecodeFormComponent(bad), BadRequest) << bad;
}

TEST(ParseForm, SplitsFieldsInOrderAndDecodesBothSides) {
    auto fields = ParseForm("b=2&a=x+y&na%6De=%41&empty=");
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].name, "b");
    EXPECT_EQ(fields[0].value, "2");
    EXPECT_EQ(fields[1].value, "x y");
    EXPECT_EQ(fields[2].name, "name");
    EXPECT_EQ(fields[2].value, "A");
    EXPECT_EQ(fields[3].name, "empty");
    EXPECT_EQ(fields[3].value, "");
}

TEST(ParseForm, SplitsOnTheFirstEqualsSignOnly) {
    auto fields = ParseForm("k=a=b");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].value, "a=b");
}

TEST(ParseForm, SkipsEmptySegmentsButRejectsFieldsWithoutEquals) {
    EXPECT_EQ(ParseForm("&a=1&&b=2&").size(), 2u);
    EXPECT_TRUE(ParseForm("").empty());
    EXPECT_THROW(ParseForm("a=1&b"), BadRequest);
    EXPECT_THROW(ParseForm("a=%zz"), BadRequest);
}

}  // namespace
}  // namespace server
