// UTF-16 surrogates: a character beyond U+FFFF is a high surrogate (D800 to DBFF) followed by a low
// one (DC00 to DFFF). Units are taken as char32_t, so a UTF-16 unit and a code point read from an
// escape are checked alike.
#pragma once

namespace text {

inline constexpr char32_t kFirstSupplementaryCodePoint = 0x10000;

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The character a high and a low surrogate make together.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low) {
    return kFirstSupplementaryCodePoint + ((high - 0xD800) << 10) + (low - 0xDC00);
}

struct SurrogatePair {
    char16_t High;
    char16_t Low;
};

// The surrogates of a character from U+10000 to U+10FFFF.
constexpr SurrogatePair SurrogatesOf(char32_t codePoint) {
    char32_t offset = codePoint - kFirstSupplementaryCodePoint;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

}  // namespace text
