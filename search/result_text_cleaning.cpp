// CleanResultText: one pass over the bytes for the control characters; the marks beyond ASCII are
// looked for in UTF-16, and only a text that holds one is converted back.
#include "search/result_text_cleaning.h"

#include <algorithm>

#include "platform/codepage.h"

namespace search {

namespace {

bool IsServiceMark(unsigned char c) {
    return c >= 0x01 && c <= 0x03;
}

bool IsControl(unsigned char c) {
    return c < 0x20;
}

bool IsInvisibleMark(char16_t unit) {
    return (unit >= 0xE000 && unit <= 0xF8FF) ||                    // private use: icon fonts
           (unit >= 0x200B && unit <= 0x200F) || unit == 0x2060 ||  // zero-width, LRM, RLM
           unit == 0xFEFF || (unit >= 0x202A && unit <= 0x202E) ||  // bidirectional embeddings
           (unit >= 0x2066 && unit <= 0x2069);                      // bidirectional isolates
}

std::string WithoutControls(std::string_view text) {
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return IsControl(static_cast<unsigned char>(c)); })) {
        return std::string(text);
    }
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsServiceMark(byte)) {
            continue;
        }
        cleaned += IsControl(byte) ? ' ' : c;
    }
    return cleaned;
}

}  // namespace

std::string CleanResultText(std::string_view text) {
    std::string cleaned = WithoutControls(text);
    if (std::all_of(cleaned.begin(), cleaned.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return cleaned;
    }
    std::u16string units = platform::codepage::TextToUtf16(cleaned);
    if (std::none_of(units.begin(), units.end(), IsInvisibleMark)) {
        return cleaned;
    }
    std::erase_if(units, IsInvisibleMark);
    return platform::codepage::Utf16ToText(units);
}

}  // namespace search
