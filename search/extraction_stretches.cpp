// Cutting a page into stretches at the starts of results.
#include "search/extraction_stretches.h"

#include <algorithm>

#include "text/ascii_case.h"

namespace search {

namespace {

constexpr std::string_view kMatchStart = "\"title\":\"";
constexpr int kQuotesAfterStart = 7;

// Just past the seventh quote after the one at `start`; the text's end when there are fewer.
std::size_t LatestMatchEnd(std::string_view text, std::size_t start) {
    std::size_t pos = start + 1;
    for (int quote = 0; quote < kQuotesAfterStart; ++quote) {
        pos = text.find('"', pos);
        if (pos == std::string_view::npos) {
            return text.size();
        }
        ++pos;
    }
    return pos;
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
