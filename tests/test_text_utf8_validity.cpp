// Well-formed UTF-8 and the first byte that breaks it.
#include "text/utf8_validity.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(Utf8Validity, FindsTheFirstByteOfABrokenCharacter) {
    constexpr std::size_t kNone = std::string_view::npos;
    struct Case {
        std::string bytes;
        std::size_t firstInvalid;
    } cases[] = {
        {"", kNone},
        {"plain", kNone},
        {"关键词 \xF0\x9F\x98\x80", kNone},                       // three bytes and four
        {"\xC2\x80\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", kNone},  // the ends of each length
        {"ab\x80", 2},                                            // a continuation byte alone
        {"a\xC0\xAF", 1},                                         // overlong "/"
        {"a\xE0\x80\xAF", 1},                                     // overlong, three bytes
        {"\xED\xA0\x80", 0},                                      // a surrogate
        {"\xF4\x90\x80\x80", 0},                                  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 0},
        {"ok\xE5\x85", 2},  // cut short at the end
        {"\xE5"
         "a\x85",
         0},
        {"\xFF", 0},
        {"中\xB0", 3},  // GB18030's 中 after a good one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstInvalidUtf8(c.bytes), c.firstInvalid) << c.bytes;
    }
}

}  // namespace
}  // namespace text
