// Reading a run of decimal digits.
#include "text/decimal_digits.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// maxDigits caps the bytes read (npos means no cap), and ceiling caps the value. Length counts
// every digit consumed even once the value stops at the ceiling. "9999999" under 65536 reads 7
// digits and yields 65536, and 23 nines yield the uint64 maximum rather than wrapping. Leading
// zeros count in length ("007" gives 7 over 3), and a cap of 0 reads nothing.
TEST(TextDecimalDigits, ReadsTheLeadingRun) {
    constexpr auto kAll = std::string_view::npos;
    constexpr auto kMost = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::string text;
        std::size_t maxDigits;
        std::uint64_t ceiling;
        std::uint64_t value;
        std::size_t length;
    } cases[] = {
        {"", kAll, kMost, 0, 0},
        {"x1", kAll, kMost, 0, 0},
        {"0", kAll, kMost, 0, 1},
        {"007", kAll, kMost, 7, 3},
        {"200 OK", kAll, kMost, 200, 3},
        {"12345", 4, kMost, 1234, 4},
        {"2019", 4, kMost, 2019, 4},
        {"8:05", 2, kMost, 8, 1},
        {"65535", kAll, 65536, 65535, 5},
        {"65536", kAll, 65536, 65536, 5},
        {"9999999", kAll, 65536, 65536, 7},
        {"18446744073709551615", kAll, kMost, kMost, 20},
        {"99999999999999999999999", kAll, kMost, kMost, 23},
        {"2147483648", kAll, 2147483648u, 2147483648u, 10},
        {"2147483649", kAll, 2147483648u, 2147483648u, 10},
        {"5", kAll, 3, 3, 1},
        {"0", kAll, 0, 0, 1},
        {"9", kAll, 0, 0, 1},
        {"123", 0, kMost, 0, 0},
        // Full-width digits are not decimal digits here.
        {"\xA3\xB1", kAll, kMost, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " max " + std::to_string(c.maxDigits) + " ceiling " +
                     std::to_string(c.ceiling));
        text::DigitRun run = text::ReadDigits(c.text, c.maxDigits, c.ceiling);
        EXPECT_EQ(run.Value, c.value);
        EXPECT_EQ(run.Length, c.length);
    }
}

// Every ASCII code is checked, so only '0' to '9' qualify. A byte above 0x7F is rejected as well.
TEST(TextDecimalDigits, KnowsTheTenDigits) {
    for (int c = 0; c < 0x80; ++c) {
        EXPECT_EQ(text::IsAsciiDigit(static_cast<char>(c)), c >= '0' && c <= '9') << c;
    }
    EXPECT_FALSE(text::IsAsciiDigit('\xB0'));
}

}  // namespace
