// ASCII letter case, the same under every C locale: only A to Z and a to z have a case here, and
// every other byte, non-ASCII bytes included, compares as it is. Header names, URL schemes, charset
// labels and HTML tag names are matched this way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// A to Z as a to z; every other byte unchanged.
constexpr char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// a to z as A to Z; every other byte unchanged.
constexpr char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text with FoldAscii applied to every byte.
std::string FoldAscii(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// Where `what` first occurs in `text` at or after `from`; npos when nowhere. The empty `what` is
// found at `from` when that lies within the text or at its end.
std::size_t FindIgnoringCase(std::string_view text, std::string_view what, std::size_t from = 0);

bool ContainsIgnoringCase(std::string_view text, std::string_view what);

}  // namespace text
