// Well-formed UTF-8, by the table of RFC 3629: the second byte's range depends on the first byte.
#include "text/utf8_validity.h"

namespace text {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The length of the character at `at`, 0 when it is not well formed.
std::size_t CharacterLength(std::string_view bytes, std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    if (first < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (InRange(first, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(first, 0xE0, 0xEF)) {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        high = first == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (InRange(first, 0xF0, 0xF4)) {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;   // no overlong form
        high = first == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (bytes.size() - at < length || !InRange(static_cast<unsigned char>(bytes[at + 1]), low, high)) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!InRange(static_cast<unsigned char>(bytes[at + i]), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::size_t FirstInvalidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = CharacterLength(bytes, at);
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

}  // namespace text
