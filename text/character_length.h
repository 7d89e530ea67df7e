// The characters of program text. Program text is GB18030: a byte below 0x80 is one character, a
// byte from 0x81 to 0xFE starts a double-byte character, or a four-byte one when the byte after it
// is a digit (0x30 to 0x39). 0x80 and 0xFF start nothing: each is a character of one byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// Length in bytes of the character that starts at `text[pos]`: 1 for ASCII, for 0x80 and 0xFF and
// for a stray lead byte at the end, 2 for a double-byte character, 4 for a four-byte sequence; 0 at
// or past the end. Stepping through a text by this length never splits a character.
std::size_t CharacterLength(std::string_view text, std::size_t pos);

}  // namespace text
