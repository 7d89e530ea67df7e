// ASCII letter case: only A to Z and a to z fold; every other byte compares as it is.
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// FoldAscii lowers only 'A' to 'Z'. The neighbours '@' and '[' and bytes of 0x80 and above come
// back unchanged, and UpperAscii mirrors this with '`' and '{'. The string overload folds each
// byte on its own, so the non-ASCII tail stays as it was.
TEST(TextAsciiCase, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(text::FoldAscii('A'), 'a');
    EXPECT_EQ(text::FoldAscii('Z'), 'z');
    EXPECT_EQ(text::FoldAscii('I'), 'i');
    EXPECT_EQ(text::FoldAscii('a'), 'a');
    EXPECT_EQ(text::FoldAscii('@'), '@');
    EXPECT_EQ(text::FoldAscii('['), '[');
    EXPECT_EQ(text::FoldAscii('\xC1'), '\xC1');
    EXPECT_EQ(text::UpperAscii('a'), 'A');
    EXPECT_EQ(text::UpperAscii('z'), 'Z');
    EXPECT_EQ(text::UpperAscii('`'), '`');
    EXPECT_EQ(text::UpperAscii('{'), '{');
    EXPECT_EQ(text::UpperAscii('\xE1'), '\xE1');
    EXPECT_EQ(text::FoldAscii("Content-TYPE: X\xC1\xD6"), "content-type: x\xC1\xD6");
}

TEST(TextAsciiCase, ComparesIgnoringLetterCase) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"Location", "LOCATION", true},
        {"location", "Location", true},
        {"Location", "Locatio", false},
        {"Location", "Locatiom", false},
        // Bytes of 0x80 and more are not letters: a non-ASCII byte never matches another.
        {"\xC1", "\xE1", false},
        {"\xD6\xD0", "\xD6\xD0", true},
        // "@" and "`" sit next to the letters and must not fold into them.
        {"@", "`", false},
        {"[", "{", false},
    };
    // Each pair is compared in both orders, so the result must not depend on which side is which.
    // A difference of one byte in length or in the last letter makes them unequal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(text::EqualsIgnoringCase(c.a, c.b), c.equal);
        EXPECT_EQ(text::EqualsIgnoringCase(c.b, c.a), c.equal);
    }
}

// An empty prefix starts any text, even an empty one. A text shorter than the prefix never starts
// with it, whatever its bytes.
TEST(TextAsciiCase, StartsWithIgnoringLetterCase) {
    struct Case {
        std::string text;
        std::string prefix;
        bool starts;
    } cases[] = {
        {"HTTP://host/", "http://", true},
        {"http://host/", "HTTP://", true},
        {"http:/", "http://", false},
        {"xhttp://", "http://", false},
        {"anything", "", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.prefix);
        EXPECT_EQ(text::StartsWithIgnoringCase(c.text, c.prefix), c.starts);
    }
}

// 'found' is the index of the first match at or after 'from'. A match starting exactly at 'from'
// counts (8 finds 8, while 9 finds nothing). An empty needle matches at 'from' while from <= size,
// so 3 in "abc" gives 3 and 4 gives npos. In "A-B-a-b", from 1 skips the match at 0 and finds 4.
TEST(TextAsciiCase, FindsIgnoringLetterCase) {
    constexpr auto npos = std::string_view::npos;
    struct Case {
        std::string text;
        std::string what;
        std::size_t from;
        std::size_t found;
    } cases[] = {
        {"<html><TITLE>x</Title>", "<title", 0, 6},
        {"<html><TITLE>x</Title>", "</title>", 0, 14},
        {"<title>a</title>", "</TITLE>", 8, 8},
        {"<title>a</title>", "</TITLE>", 9, npos},
        {"abc", "abcd", 0, npos},
        {"abc", "", 0, 0},
        {"abc", "", 3, 3},
        {"abc", "", 4, npos},
        {"abc", "b", 4, npos},
        {"", "", 0, 0},
        {"A-B-a-b", "a-b", 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.what + " from " + std::to_string(c.from));
        EXPECT_EQ(text::FindIgnoringCase(c.text, c.what, c.from), c.found);
    }
    // The colon must match as well, so "x-cookie a" fails. The empty cases follow the find rules:
    // "" contains "" but not "a".
    EXPECT_TRUE(text::ContainsIgnoringCase("x-cookie: a", "Cookie:"));
    EXPECT_FALSE(text::ContainsIgnoringCase("x-cookie a", "Cookie:"));
    EXPECT_TRUE(text::ContainsIgnoringCase("", ""));
    EXPECT_FALSE(text::ContainsIgnoringCase("", "a"));
}

}  // namespace
