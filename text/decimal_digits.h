// Reading the run of decimal digits a text starts with: port numbers, status codes, content
// lengths, date fields and the numbers typed into the window's boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace text {

constexpr bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

struct DigitRun {
    std::uint64_t Value = 0;  // the number the digits make, held at the ceiling
    std::size_t Length = 0;   // how many digits were read; 0 when the text starts with none
};

// The digits at the start of `text`, at most `maxDigits` of them. The value stops growing at
// `ceiling`, so no run of digits can overflow it.
DigitRun ReadDigits(std::string_view text, std::size_t maxDigits = std::string_view::npos,
                    std::uint64_t ceiling = std::numeric_limits<std::uint64_t>::max());

}  // namespace text
