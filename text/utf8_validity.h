// Whether bytes are well-formed UTF-8, for texts the user hands in as UTF-8 files.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// The offset of the first byte that does not start a well-formed UTF-8 character (RFC 3629: no
// overlong form, no surrogate, nothing beyond U+10FFFF); npos when every character is well formed.
std::size_t FirstInvalidUtf8(std::string_view bytes);

}  // namespace text
