// Percent-encoding under the caller's rule of what goes as it is.
#include "text/percent_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keeps only ASCII letters, so digits, blanks, '%' and every byte from 0x80 up must come out as
// %XX.
bool KeepsLetters(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool KeepsNothing(unsigned char) {
    return false;
}

TEST(TextPercentEncoding, EncodesEveryByteTheRuleRefuses) {
    struct Case {
        std::string bytes;
        std::string encoded;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"a b", "a%20b"},
        {"C#", "C%23"},
        {"%", "%25"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::PercentEncoded(c.bytes, KeepsLetters), c.encoded) << c.bytes;
    }
    // With a rule that keeps nothing even letters are escaped, and the hex digits are capitals:
    // 'z' becomes %7A.
    EXPECT_EQ(text::PercentEncoded("az", KeepsNothing), "%61%7A");
}

}  // namespace
