// ASCII letter case without the C library, whose case mapping follows the locale: under a Turkish
// locale it keeps "I" from becoming "i", so "LOCATION" would not match "Location".
#include "text/ascii_case.h"

#include <algorithm>

namespace text {

namespace {

bool SameIgnoringCase(char a, char b) {
    return FoldAscii(a) == FoldAscii(b);
}

}  // namespace

std::string FoldAscii(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) { return FoldAscii(c); });
    return folded;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameIgnoringCase);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::size_t FindIgnoringCase(std::string_view text, std::string_view what, std::size_t from) {
    if (from > text.size()) {
        return std::string_view::npos;
    }
    auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), what.begin(),
                             what.end(), SameIgnoringCase);
    if (found == text.end() && !what.empty()) {
        return std::string_view::npos;
    }
    return static_cast<std::size_t>(found - text.begin());
}

bool ContainsIgnoringCase(std::string_view text, std::string_view what) {
    return FindIgnoringCase(text, what) != std::string_view::npos;
}

}  // namespace text
