// Trimming with each named set of blanks.
#include "text/blanks.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

// One input and what Trim should return once both ends are trimmed.
struct Case {
    std::string text;
    std::string trimmed;
};

void ExpectTrims(const text::BlankSet& blanks, std::span<const Case> cases) {
    for (const auto& [text, trimmed] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text::Trim(text, blanks), trimmed);
    }
}

// This set steps by character, not by byte. Tab and line ends stay. In "\xB0\xA1\xA1\xA1" only the
// last pair goes, because the first A1 belongs to the character led by B0. A single trailing A1 is
// not a blank.
TEST(TextBlanks, ProgramTextBlanksAreTheSpaceAndTheFullWidthSpace) {
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"\xA1\xA1 a b \xA1\xA1", "a b"},
        {"\ta\t", "\ta\t"},
        {"\r\na\r\n", "\r\na\r\n"},
        // The trail byte A1 of a character followed by a lone A1 is no blank.
        {"\xB0\xA1\xA1", "\xB0\xA1\xA1"},
        {"\xB0\xA1\xA1\xA1", "\xB0\xA1"},
        {"x\xA1", "x\xA1"},
        // A space that ends a double-byte character is part of it.
        {"\xB0 ", "\xB0 "},
    };
    ExpectTrims(text::kProgramTextBlanks, cases);
}

// This set works byte by byte, so the space after \xB0 goes here although the program-text set
// keeps it. Line ends and the two-byte blank stay.
TEST(TextBlanks, SpaceAndTabTrimByteByByte) {
    const Case cases[] = {
        {"", ""},
        {" \t ", ""},
        {"\t Location \t", "Location"},
        {" a b ", "a b"},
        {"\r\nx\r\n", "\r\nx\r\n"},
        {"\xA1\xA1x\xA1\xA1", "\xA1\xA1x\xA1\xA1"},
        {"\xB0 ", "\xB0"},
    };
    ExpectTrims(text::kSpaceAndTab, cases);
}

// CR and LF are trimmed, but \v and \f are not, so "\v x \f" keeps even its inner spaces.
TEST(TextBlanks, AsciiWhitespaceTakesLineEndsToo) {
    const Case cases[] = {
        {"\r\n\t title \r\n", "title"},
        {"\v x \f", "\v x \f"},
        {"\n", ""},
    };
    ExpectTrims(text::kAsciiWhitespace, cases);
}

// All six bytes that isspace accepts go here: space, \t, \n, \v, \f and \r.
TEST(TextBlanks, CWhitespaceIsWhatIsspaceTakes) {
    const Case cases[] = {
        {" \t\n\v\f\r42\r\f\v\n\t ", "42"},
        // The full-width space is no blank here.
        {"\xA1\xA1" + std::string("42"), "\xA1\xA1" + std::string("42")},
    };
    ExpectTrims(text::kCWhitespace, cases);
}

// Each one-ended trim leaves the other end as it is. A text made only of blanks becomes empty from
// either end. TrimEnd keeps "\xB0\xA1\xA1" whole, as Trim does.
TEST(TextBlanks, TrimsOneEndAlone) {
    EXPECT_EQ(text::TrimStart(" \ta b\t ", text::kSpaceAndTab), "a b\t ");
    EXPECT_EQ(text::TrimEnd(" \ta b\t ", text::kSpaceAndTab), " \ta b");
    EXPECT_EQ(text::TrimStart("\xA1\xA1 x \xA1\xA1", text::kProgramTextBlanks), "x \xA1\xA1");
    EXPECT_EQ(text::TrimEnd("\xA1\xA1 x \xA1\xA1", text::kProgramTextBlanks), "\xA1\xA1 x");
    EXPECT_EQ(text::TrimEnd("\xB0\xA1\xA1", text::kProgramTextBlanks), "\xB0\xA1\xA1");
    EXPECT_EQ(text::TrimStart("  ", text::kSpaceAndTab), "");
    EXPECT_EQ(text::TrimEnd("  ", text::kSpaceAndTab), "");
    EXPECT_EQ(text::TrimStart("\xA1\xA1", text::kProgramTextBlanks), "");
    EXPECT_EQ(text::TrimEnd("\xA1\xA1", text::kProgramTextBlanks), "");
}

}  // namespace
