// Hexadecimal digits: their values when reading escapes and references, and the digits written for
// percent-encoding and script escapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

enum class HexCase { Upper, Lower };

// The value of one hex digit (0 to 9, a to f, A to F); nullopt for any other byte.
std::optional<std::uint32_t> HexDigitValue(char c);

// The value of all of `digits`; nullopt when it is empty, holds a byte that is no hex digit, or has
// more than eight digits.
std::optional<std::uint32_t> HexValue(std::string_view digits);

// `value` as exactly `width` hex digits, the lowest `width` nibbles, most significant first.
std::string HexDigits(std::uint32_t value, std::size_t width, HexCase letterCase = HexCase::Upper);

}  // namespace text
