/*
 * Splits by repeated find, keeping the piece before each separator and dropping the separator. For
 * example, "a;;b;" at ";" gives "a", "" and "b", with no trailing piece.
 */
#include "text/split.h"

namespace text {

std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + separator.size());
    }
    return pieces;
}

std::vector<std::string_view> SplitAtCrLf(std::string_view text) {
    return SplitAt(text, "\r\n");
}

}  // namespace text
