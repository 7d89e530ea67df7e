// CleanResultText: one pass over the bytes.
#include "search/result_text_cleaning.h"

#include <algorithm>

namespace search {

namespace {

bool IsServiceMark(unsigned char c) {
    return c >= 0x01 && c <= 0x03;
}

bool IsControl(unsigned char c) {
    return c < 0x20;
}

}  // namespace

std::string CleanResultText(std::string_view text) {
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

}  // namespace search
