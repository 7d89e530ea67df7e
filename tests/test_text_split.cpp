// Cutting a text at its separators.
#include "text/split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string_view>;

// Only the two-byte CR LF pair separates. A lone LF or CR stays inside its line, and one trailing
// CR LF adds no empty last line: "\r\n" gives one empty line, while "" gives none.
TEST(TextSplit, SplitsAtCrLf) {
    struct Case {
        std::string text;
        Pieces lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\nb\rc\r\n", {"a\nb\rc"}},
        {"a\r\r\nb", {"a\r", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::SplitAtCrLf(c.text), c.lines);
    }
}

// A trailing separator adds no empty piece, but a leading empty piece and an empty piece between
// separators are kept. The separator must match whole, so ";" alone never splits at "; ".
TEST(TextSplit, SplitsAtAnySeparator) {
    struct Case {
        std::string text;
        std::string separator;
        Pieces pieces;
    } cases[] = {
        {"a=1; b=2", "; ", {"a=1", "b=2"}},
        {"a=1; b=2; ", "; ", {"a=1", "b=2"}},
        {"; a=1;; ", "; ", {"", "a=1;"}},
        {"a=1;b=2", "; ", {"a=1;b=2"}},
        {"", "; ", {}},
        {"x|y||", "|", {"x", "y", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::SplitAt(c.text, c.separator), c.pieces);
    }
}

}  // namespace
