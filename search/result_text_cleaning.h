// The control characters in result titles and links. The service marks word boundaries with U+0001
// and highlighted words with U+0002 and U+0003 in its page data; those marks go, so a title reads as
// written and the blacklist finds its words. Any other C0 control character (line breaks and tabs
// included) would break the line of a list cell and becomes a space. DEL is not a C0 control
// character and stays.
#pragma once

#include <string>
#include <string_view>

namespace search {

// `text` is program text, as DecodeResultText gives it. Bytes below 0x20 are characters of their own
// in program text (no multi-byte character holds one), so they are found byte by byte.
std::string CleanResultText(std::string_view text);

}  // namespace search
