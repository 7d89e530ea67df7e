// Cookie names, merging and the cookie of a Set-Cookie line.
#include "web/cookies.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/split.h"

namespace web {

namespace {

constexpr std::string_view kItemSeparator = "; ";
constexpr std::string_view kDeletedMark = "=deleted";

std::string Join(const std::vector<std::string_view>& pieces, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i != 0) {
            joined += separator;
        }
        joined += pieces[i];
    }
    return joined;
}

// Cookie texts lose the spaces and full-width spaces around them.
std::string_view TrimBlanks(std::string_view text) {
    return text::Trim(text, text::kProgramTextBlanks);
}

// Trimmed, and with a final ";" followed by a blank so that its last item ends in "; " too.
std::string PrepareCookieText(std::string_view text) {
    std::string prepared(TrimBlanks(text));
    if (prepared.ends_with(';')) {
        prepared += ' ';
    }
    return prepared;
}

// `what` is not empty.
std::string RemoveAllIgnoringCase(std::string_view text, std::string_view what) {
    std::string result;
    std::size_t pos = 0;
    for (std::size_t found = text::FindIgnoringCase(text, what); found != std::string_view::npos;
         found = text::FindIgnoringCase(text, what, pos)) {
        result.append(text.substr(pos, found - pos));
        pos = found + what.size();
    }
    return result.append(text.substr(pos));
}

}  // namespace

std::string CookieName(std::string_view item) {
    return std::string(TrimBlanks(item.substr(0, item.find('='))));
}

// Sets instead of searches in lists: a cookie text of many thousand items must not take quadratic time.
std::string JoinUnique(std::string_view text, std::string_view separator) {
    // Without a separator there are no pieces to tell apart.
    if (separator.empty()) {
        return std::string(text);
    }
    std::vector<std::string_view> unique;
    std::unordered_set<std::string_view> seen;
    for (std::string_view piece : text::SplitAt(text, separator)) {
        if (seen.insert(piece).second) {
            unique.push_back(piece);
        }
    }
    return Join(unique, separator);
}

std::string MergeCookieText(std::string_view older, std::string_view newer) {
    std::string olderText = PrepareCookieText(older);
    std::string newerText = PrepareCookieText(newer);
    std::vector<std::string_view> items = text::SplitAt(newerText, kItemSeparator);
    std::unordered_set<std::string> names;
    for (std::string_view item : items) {
        names.insert(CookieName(item));
    }
    for (std::string_view item : text::SplitAt(olderText, kItemSeparator)) {
        if (names.insert(CookieName(item)).second) {
            items.push_back(item);
        }
    }
    std::vector<std::string_view> kept;
    std::copy_if(items.begin(), items.end(), std::back_inserter(kept),
                 [](std::string_view item) { return !item.ends_with(kDeletedMark); });
    return JoinUnique(Join(kept, kItemSeparator), kItemSeparator);
}

bool CookieFromHeaderLine(std::string_view line, std::string& cookie) {
    constexpr std::string_view kSetCookie = "Set-Cookie:";
    std::size_t nameEnd = line.find(": ");
    if (line.substr(0, nameEnd) != "Set-Cookie" || nameEnd == std::string_view::npos) {
        return false;
    }
    if (line.find(';') == std::string_view::npos) {
        cookie = std::string(TrimBlanks(RemoveAllIgnoringCase(line, kSetCookie)));
        return true;
    }
    std::size_t start = line.find(kSetCookie) + kSetCookie.size();
    std::size_t end = line.find(';', start);
    cookie = std::string(TrimBlanks(line.substr(start, end - start)));
    return true;
}

}  // namespace web
