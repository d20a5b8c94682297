#include <gtest/gtest.h>

#include <string>

#include "engine/net/Form.h"

namespace {

TEST(UrlEncode, KeepsOnlyUnreservedCharactersAndEscapesTheRest) {
    struct Row {
        std::string text, encoded;
    } rows[] = {
        {"ICE1", "ICE1"},                   // track ids and groups pass unchanged
        {"azAZ09-._~", "azAZ09-._~"},       // the unreserved set
        {"a b", "a%20b"},                   // never "+", which some servers keep as is
        {"+/=", "%2B%2F%3D"},               // Base64's extra characters
        {"&=?#%", "%26%3D%3F%23%25"},       // form and URL delimiters
        {"\xC3\xA9", "%C3%A9"},             // UTF-8 bytes one by one
        {std::string("a\0b", 3), "a%00b"},  // embedded zero byte
        {"\r\n", "%0D%0A"},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(engine::UrlEncode(row.text), row.encoded) << row.text;
}

TEST(Form, EncodesFieldsInTheOrderTheyWereAdded) {
    engine::Form form;
    form.Add("z", "1");
    form.Add("a", "x y");
    form.Add("z", "2");  // repeated names stay, in place
    EXPECT_EQ(form.Encode(), "z=1&a=x%20y&z=2");
    ASSERT_EQ(form.fields().size(), 3u);
    EXPECT_EQ(form.fields()[1], (engine::Form::Field{"a", "x y"}));
}

TEST(Form, EmptyNamesAndValuesStillMakeAField) {
    engine::Form form;
    form.Add("", "");
    form.Add("b", "");
    EXPECT_EQ(form.Encode(), "=&b=");
    EXPECT_EQ(engine::Form{}.Encode(), "");
}

}  // namespace
