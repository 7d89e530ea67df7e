// Cutting a page into stretches at the starts of results.
#include "search/extraction_stretches.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "text/character_length.h"

namespace search {

namespace {

constexpr std::string_view kMatchStart = "\"title\":\"";
constexpr int kQuotesAfterStart = 7;

// Just past the seventh quote after the one at `start` that no backslash escapes; the text's end
// when there are fewer. A backslash takes the character after it, and a character of two or four
// bytes is stepped over whole, as one of its bytes can be a backslash or a quote's neighbour.
std::size_t LatestMatchEnd(std::string_view text, std::size_t start) {
    std::size_t pos = start + 1;
    int quotes = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            if (++quotes == kQuotesAfterStart) {
                return pos + 1;
            }
            ++pos;
        } else if (c == '\\') {
            ++pos;
            if (pos < text.size()) {
                pos += static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : text::CharacterLength(text, pos);
            }
        } else if (static_cast<unsigned char>(c) < 0x80) {
            ++pos;
        } else {
            pos += text::CharacterLength(text, pos);
        }
    }
    return text.size();
}

}  // namespace

std::vector<std::string_view> ExtractionStretches(std::string_view pageText, std::size_t stretchBytes) {
    std::vector<std::string_view> stretches;
    std::size_t start = text::FindIgnoringCase(pageText, kMatchStart);
    if (start == std::string_view::npos) {
        return stretches;
    }
    // Every match begun since `start` has ended by `reach`.
    std::size_t reach = start;
    for (std::size_t at = start; at != std::string_view::npos;
         at = text::FindIgnoringCase(pageText, kMatchStart, at + 1)) {
        if (at >= reach && at - start >= stretchBytes) {
            stretches.push_back(pageText.substr(start, reach - start));
            start = at;
        }
        reach = std::max(reach, LatestMatchEnd(pageText, at));
    }
    stretches.push_back(pageText.substr(start, reach - start));
    return stretches;
}

}  // namespace search
