// Cutting a text into the pieces between separators: header blocks at CR LF, cookie texts at "; ".
#pragma once

#include <string_view>
#include <vector>

namespace text {

// The pieces between the separators: empty pieces are kept, a separator at the very end adds none,
// and the empty text has no pieces. `separator` is not empty.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator);

// SplitAt CR LF; a CR or LF alone belongs to its piece.
std::vector<std::string_view> SplitAtCrLf(std::string_view text);

}  // namespace text
