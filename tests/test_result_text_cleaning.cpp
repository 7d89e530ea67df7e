// The control characters of result titles and links: the service's marks go, other C0 characters
// become spaces, everything else stays.
#include "search/result_text_cleaning.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace search {
namespace {

using platform::codepage::Utf8ToText;
using search::CleanResultText;

TEST(ResultTextCleaning, RemovesTheServicesMarksAndMakesOtherControlsSpaces) {
    struct Case {
        std::string text;  // program text
        std::string cleaned;
    } cases[] = {
        {"", ""},
        {"plain title", "plain title"},
        {"\x02"
         "keyword\x03\x01more\x01words",
         "keywordmorewords"},
        {Utf8ToText("\x02新冠\x03\x01疫苗\x01接种"), Utf8ToText("新冠疫苗接种")},
        {"line\r\nbreak\tand\x0b"
         "tab\x1f",
         "line  break and tab "},
        {std::string("nul\0here", 8), "nul here"},
        {"del\x7fstays and space stays", "del\x7fstays and space stays"},
        {"https://example.org/a\x02"
         "b\x03",
         "https://example.org/ab"},
        // Bytes of 0x80 and above are parts of characters, never controls.
        {Utf8ToText("\u0080\u009f€ 中"), Utf8ToText("\u0080\u009f€ 中")},
        {"\x01\x02\x03", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanResultText(c.text), c.cleaned) << c.text;
    }
}

// Icon-font characters, zero-width characters and bidirectional controls hide or reorder what the user
// reads; the characters around them stay, as do the neighbours of each range.
TEST(ResultTextCleaning, RemovesMarksThatAreNotText) {
    struct Case {
        std::string text;  // UTF-8
        std::string cleaned;
    } cases[] = {
        {"\uE687官方\uE000网站\uF8FF", "官方网站"},
        {"zero\u200Bwidth\u200C\u200Dword\u2060s\uFEFF", "zerowidthwords"},
        {"\u200Eleft\u200Fright", "leftright"},
        {"\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee", "abcde"},
        {"\u2066x\u2067y\u2068z\u2069", "xyz"},
        {"\x02标题\x03\uE687 \u202E末尾", "标题 末尾"},
        // Neighbours of the ranges are text.
        {"\uF900\u200A\u2010\u2029\u202F\u2065\u206A\u2061\uFEFC\uFF01",
         "\uF900\u200A\u2010\u2029\u202F\u2065\u206A\u2061\uFEFC\uFF01"},
        {"\U0001F600 emoji", "\U0001F600 emoji"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::codepage::TextToUtf8(CleanResultText(Utf8ToText(c.text))), c.cleaned) << c.text;
    }
}

}  // namespace

}  // namespace search
