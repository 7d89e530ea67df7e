#include "text/crlf_lines.h"

namespace text {

std::vector<std::string_view> SplitAtCrLf(std::string_view text) {
    constexpr std::string_view kCrLf = "\r\n";
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t end = text.find(kCrLf);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + kCrLf.size());
    }
    return pieces;
}

}  // namespace text
