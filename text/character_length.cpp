/*
 * Sizes one GB18030 character from its first bytes. The four-byte length is given only when at
 * least four bytes remain from `pos`; otherwise a lead byte followed by a digit counts as two.
 */
#include "text/character_length.h"

namespace text {

namespace {

bool IsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

std::size_t CharacterLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    if (!IsLeadByte(static_cast<unsigned char>(text[pos])) || pos + 1 >= text.size()) {
        return 1;
    }
    unsigned char second = static_cast<unsigned char>(text[pos + 1]);
    if (second >= 0x30 && second <= 0x39 && pos + 3 < text.size()) {
        return 4;
    }
    return 2;
}

}  // namespace text
