// Text to integer with full-width narrowing, and integer to plain decimal text.
#include "search/text_to_integer.h"

#include <algorithm>
#include <limits>

#include "text/blanks.h"
#include "text/character_length.h"
#include "text/decimal_digits.h"

namespace search {

namespace {

// Full-width ASCII (A3A1..A3FE) and the full-width space (A1A1) become their one-byte forms; every
// other character is kept whole, so no byte of a double-byte character is ever read as a digit.
std::string NarrowFullWidth(std::string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = text::CharacterLength(text, pos);
        auto lead = static_cast<unsigned char>(text[pos]);
        auto trail = length == 2 ? static_cast<unsigned char>(text[pos + 1]) : 0;
        if (length == 2 && lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            narrow.push_back(static_cast<char>(trail - 0x80));
        } else if (length == 2 && lead == 0xA1 && trail == 0xA1) {
            narrow.push_back(' ');
        } else {
            narrow.append(text.substr(pos, length));
        }
        pos += length;
    }
    return narrow;
}

}  // namespace

int TextToInteger(std::string_view text) {
    const std::string narrow = NarrowFullWidth(text);
    std::string_view rest = text::TrimStart(narrow, text::kCWhitespace);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // One beyond the largest int, so that the smallest int can still be read.
    constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<int>::max()} + 1;
    const auto magnitude =
        static_cast<std::int64_t>(text::ReadDigits(rest, std::string_view::npos, kLimit).Value);
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string NumberText(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace search
