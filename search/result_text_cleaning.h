// The control characters in result titles and links. The service marks word boundaries with U+0001
// and highlighted words with U+0002 and U+0003 in its page data; those marks go, so a title reads as
// written and the blacklist finds its words. Any other C0 control character (line breaks and tabs
// included) would break the line of a list cell and becomes a space. DEL is not a C0 control
// character and stays. Marks that are not text go as well: icon-font characters of the private-use
// area (U+E000 to U+F8FF), zero-width characters (U+200B to U+200D, U+2060, U+FEFF) and the
// bidirectional controls (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which would hide or
// reorder what the user reads.
#pragma once

#include <string>
#include <string_view>

namespace search {

// `text` is program text, as DecodeResultText gives it. Bytes below 0x20 are characters of their own
// in program text (no multi-byte character holds one), so they are found byte by byte.
std::string CleanResultText(std::string_view text);

}  // namespace search
