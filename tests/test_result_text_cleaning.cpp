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

}  // namespace

}  // namespace search
