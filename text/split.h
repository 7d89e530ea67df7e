// Texts made of lines that end in CR LF: HTTP header blocks and the caller's header lines.
#pragma once

#include <string_view>
#include <vector>

namespace text {

// The pieces between CR LF separators: empty pieces are kept, a separator at the very end adds
// none, and the empty text has no pieces. A CR or LF alone belongs to its piece.
std::vector<std::string_view> SplitAtCrLf(std::string_view text);

}  // namespace text
