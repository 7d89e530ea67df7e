/*
 * Converts between hex digits and values. Reading takes at most eight digits, so the value always
 * fits in 32 bits. Writing fills a fixed width from the right, and nibbles above that width are
 * dropped.
 */
#include "text/hex_digits.h"

namespace text {

std::optional<std::uint32_t> HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint32_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint32_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> HexValue(std::string_view digits) {
    constexpr std::size_t kMostDigits = 8;
    if (digits.empty() || digits.size() > kMostDigits) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char c : digits) {
        std::optional<std::uint32_t> digit = HexDigitValue(c);
        if (!digit) {
            return std::nullopt;
        }
        value = value * 16 + *digit;
    }
    return value;
}

std::string HexDigits(std::uint32_t value, std::size_t width, HexCase letterCase) {
    const char* digits = letterCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(width, '0');
    // Walks from the last position to the first, taking the lowest nibble each time.
    // HexDigits(0x1F, 4) gives "001F", and HexDigits(0x1F, 1) gives only "F".
    for (std::size_t i = width; i > 0; --i) {
        text[i - 1] = digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

}  // namespace text
