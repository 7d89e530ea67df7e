// Hex digits both ways.
#include "text/hex_digits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both letter cases give 10 to 15. The bytes just outside each range ('/', ':', '@', '`', 'g',
// 'G') are rejected, and so are space and a non-ASCII byte.
TEST(TextHexDigits, ValueOfEachDigit) {
    const std::string digits = "0123456789abcdef";
    for (std::uint32_t value = 0; value < 16; ++value) {
        EXPECT_EQ(text::HexDigitValue(digits[value]), value);
    }
    const std::string upper = "ABCDEF";
    for (std::uint32_t value = 0; value < 6; ++value) {
        EXPECT_EQ(text::HexDigitValue(upper[value]), value + 10);
    }
    for (char c : std::string("gG/:@`x \xA3")) {
        EXPECT_FALSE(text::HexDigitValue(c).has_value()) << c;
    }
}

// HexValue needs a non-empty run of digits only, with no sign or space, and the value must fit 32
// bits. Eight F's pass, but "100000000" is 2^32 and fails.
TEST(TextHexDigits, ValueOfARun) {
    struct Case {
        std::string digits;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"0", 0},
        {"41", 0x41},
        {"D83D", 0xD83D},
        {"d83d", 0xD83D},
        {"10FFFF", 0x10FFFF},
        {"FFFFFFFF", 0xFFFFFFFF},
        {"", std::nullopt},
        {"4g", std::nullopt},
        {" 41", std::nullopt},
        {"-1", std::nullopt},
        {"100000000", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::HexValue(c.digits), c.value) << c.digits;
    }
}

// HexDigits writes exactly the given width, in upper case unless Lower is asked for. A short value
// is zero-padded (0x7 gives "0007"), a long one keeps only its low digits (0x12345 gives "2345"),
// and width 0 gives "".
TEST(TextHexDigits, WritesFixedWidthDigits) {
    EXPECT_EQ(text::HexDigits(0x20, 2), "20");
    EXPECT_EQ(text::HexDigits(0xAF, 2), "AF");
    EXPECT_EQ(text::HexDigits(0xAF, 2, text::HexCase::Lower), "af");
    EXPECT_EQ(text::HexDigits(0xD83D, 4, text::HexCase::Lower), "d83d");
    EXPECT_EQ(text::HexDigits(0x7, 4), "0007");
    EXPECT_EQ(text::HexDigits(0x12345, 4), "2345");
    EXPECT_EQ(text::HexDigits(0xFF, 0), "");
}

}  // namespace
