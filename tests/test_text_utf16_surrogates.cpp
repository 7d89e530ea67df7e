// UTF-16 surrogates: the ranges and the pair of a character beyond U+FFFF.
#include "text/utf16_surrogates.h"

#include <gtest/gtest.h>

namespace {

TEST(TextUtf16Surrogates, RangesEndWhereTheyShould) {
    struct Case {
        char32_t unit;
        bool high;
        bool low;
    } cases[] = {
        {0xD7FF, false, false},
        {0xD800, true, false},
        {0xDBFF, true, false},
        {0xDC00, false, true},
        {0xDFFF, false, true},
        {0xE000, false, false},
        {0x0041, false, false},
        // A code point read from an escape may be far beyond a 16-bit unit.
        {0x1D800, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.unit));
        EXPECT_EQ(text::IsHighSurrogate(c.unit), c.high);
        EXPECT_EQ(text::IsLowSurrogate(c.unit), c.low);
        EXPECT_EQ(text::IsSurrogate(c.unit), c.high || c.low);
    }
}

TEST(TextUtf16Surrogates, PairsAndCombines) {
    struct Case {
        char32_t codePoint;
        char16_t high;
        char16_t low;
    } cases[] = {
        {0x10000, 0xD800, 0xDC00},
        {0x1F600, 0xD83D, 0xDE00},
        {0x10FFFF, 0xDBFF, 0xDFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        text::SurrogatePair pair = text::SurrogatesOf(c.codePoint);
        EXPECT_EQ(pair.High, c.high);
        EXPECT_EQ(pair.Low, c.low);
        EXPECT_EQ(text::CombineSurrogates(c.high, c.low), c.codePoint);
    }
    // Every pair comes back to the character it was made from.
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0x3FF) {
        text::SurrogatePair pair = text::SurrogatesOf(c);
        ASSERT_TRUE(text::IsHighSurrogate(pair.High));
        ASSERT_TRUE(text::IsLowSurrogate(pair.Low));
        ASSERT_EQ(text::CombineSurrogates(pair.High, pair.Low), c);
    }
}

}  // namespace
