// The scan for a scripted redirect, in plain loops instead of backtracking patterns. Each search
// moves only forward, and a place that an earlier search has shown to lead nowhere is not searched
// again, so every byte is read a bounded number of times.
//
// The rules are those of three patterns, letter case ignored, \s being a blank, tab, line break,
// vertical tab or form feed:
//   location\.replace\(\s*(["'])(.*?)\1\s*\)   (`.` any byte but a line feed)
//   <meta\b[^>]*?http-equiv\s*=\s*["']?refresh["']?[^>]*?content\s*=\s*["']?\s*\d*\s*;\s*url\s*=\s*['"]?([^'"\s>]+)
//   <meta\b[^>]*?content\s*=\s*["']?\s*\d*\s*;\s*url\s*=\s*['"]?([^'"\s>]+)[^>]*?http-equiv\s*=\s*["']?refresh
// each giving its first match.
#include "search/scripted_redirect.h"

#include <algorithm>
#include <optional>

#include "text/ascii_case.h"
#include "text/decimal_digits.h"

namespace search {

namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The page's start, read byte by byte with a count of the reads.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::size_t Size() const { return text_.size(); }
    std::size_t Steps() const { return steps_; }
    std::string_view Slice(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }

    char At(std::size_t pos) {
        ++steps_;
        return text_[pos];
    }

    // Whether the lower-case `word` stands at `pos`, wholly before `end`.
    bool WordAt(std::size_t pos, std::size_t end, std::string_view word) {
        if (pos > end || end - pos < word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (text::FoldAscii(At(pos + i)) != word[i]) {
                return false;
            }
        }
        return true;
    }

    // The first `word` at or after `from` that ends before `end`.
    std::size_t Find(std::string_view word, std::size_t from, std::size_t end) {
        for (std::size_t pos = from; pos < end && end - pos >= word.size(); ++pos) {
            if (WordAt(pos, end, word)) {
                return pos;
            }
        }
        return kNowhere;
    }

    std::size_t FindByte(char byte, std::size_t from) {
        for (std::size_t pos = from; pos < Size(); ++pos) {
            if (At(pos) == byte) {
                return pos;
            }
        }
        return Size();
    }

    std::size_t SkipSpace(std::size_t pos, std::size_t end) {
        while (pos < end && IsSpace(At(pos))) {
            ++pos;
        }
        return pos;
    }

    std::size_t SkipDigits(std::size_t pos, std::size_t end) {
        while (pos < end && text::IsAsciiDigit(At(pos))) {
            ++pos;
        }
        return pos;
    }

    // Past `byte` at `pos`, or kNowhere when it is not there.
    std::size_t Expect(std::size_t pos, std::size_t end, char byte) {
        return pos < end && At(pos) == byte ? pos + 1 : kNowhere;
    }

    // Past a quote at `pos`, if there is one.
    std::size_t SkipQuote(std::size_t pos, std::size_t end) {
        return pos < end && IsQuote(At(pos)) ? pos + 1 : pos;
    }

private:
    std::string_view text_;
    std::size_t steps_ = 0;
};

// The string of the first location.replace( call. A string that finds no closing quote and ")"
// before its line ends rules out every later call whose string starts on that line with the same
// quote, as the places it could close are the same ones.
std::optional<std::string_view> ScriptTarget(Scanner& scan) {
    constexpr std::string_view kCall = "location.replace(";
    const std::size_t size = scan.Size();
    std::size_t leadsNowhereBefore[2] = {0, 0};  // for a double, a single quote
    for (std::size_t at = scan.Find(kCall, 0, size); at != kNowhere; at = scan.Find(kCall, at + 1, size)) {
        const std::size_t open = scan.SkipSpace(at + kCall.size(), size);
        if (open == size) {
            break;
        }
        const char quote = scan.At(open);
        if (!IsQuote(quote)) {
            continue;
        }
        std::size_t& nowhereBefore = leadsNowhereBefore[quote == '"' ? 0 : 1];
        const std::size_t start = open + 1;
        if (start < nowhereBefore) {
            continue;
        }
        std::size_t pos = start;
        for (char c; pos < size && (c = scan.At(pos)) != '\n'; ++pos) {
            if (c != quote) {
                continue;
            }
            const std::size_t close = scan.SkipSpace(pos + 1, size);
            if (close < size && scan.At(close) == ')') {
                return scan.Slice(start, pos);
            }
        }
        nowhereBefore = pos;
    }
    return std::nullopt;
}

// "http-equiv" \s* "=" \s* ["']? "refresh" at `pos`: where "refresh" ends.
std::size_t RefreshEnd(Scanner& scan, std::size_t pos, std::size_t end) {
    if (!scan.WordAt(pos, end, "http-equiv")) {
        return kNowhere;
    }
    pos = scan.Expect(scan.SkipSpace(pos + 10, end), end, '=');
    if (pos == kNowhere) {
        return kNowhere;
    }
    pos = scan.SkipQuote(scan.SkipSpace(pos, end), end);
    return scan.WordAt(pos, end, "refresh") ? pos + 7 : kNowhere;
}

struct Span {
    std::size_t Start;
    std::size_t End;
};

// "content" \s* "=" \s* ["']? \s* digits \s* ";" \s* "url" \s* "=" \s* ["']? at `pos`: the address
// after it, a run of bytes other than quotes, blanks and ">".
std::optional<Span> ContentAddress(Scanner& scan, std::size_t pos, std::size_t end) {
    if (!scan.WordAt(pos, end, "content")) {
        return std::nullopt;
    }
    pos = scan.Expect(scan.SkipSpace(pos + 7, end), end, '=');
    if (pos == kNowhere) {
        return std::nullopt;
    }
    pos = scan.SkipSpace(scan.SkipQuote(scan.SkipSpace(pos, end), end), end);
    pos = scan.Expect(scan.SkipSpace(scan.SkipDigits(pos, end), end), end, ';');
    if (pos == kNowhere) {
        return std::nullopt;
    }
    pos = scan.SkipSpace(pos, end);
    if (!scan.WordAt(pos, end, "url")) {
        return std::nullopt;
    }
    pos = scan.Expect(scan.SkipSpace(pos + 3, end), end, '=');
    if (pos == kNowhere) {
        return std::nullopt;
    }
    const std::size_t start = scan.SkipQuote(scan.SkipSpace(pos, end), end);
    pos = start;
    for (char c; pos < end && !IsQuote(c = scan.At(pos)) && !IsSpace(c) && c != '>';) {
        ++pos;
    }
    return pos > start ? std::optional<Span>(Span{start, pos}) : std::nullopt;
}

// A tag with the refresh attribute first: the first content address after the first refresh
// attribute; a later refresh attribute leaves fewer places for the content.
std::optional<std::string_view> RefreshThenAddress(Scanner& scan, std::size_t from, std::size_t end) {
    for (std::size_t at = scan.Find("http-equiv", from, end); at != kNowhere;
         at = scan.Find("http-equiv", at + 1, end)) {
        const std::size_t refreshEnd = RefreshEnd(scan, at, end);
        if (refreshEnd == kNowhere) {
            continue;
        }
        for (std::size_t content = scan.Find("content", refreshEnd, end); content != kNowhere;
             content = scan.Find("content", content + 1, end)) {
            if (std::optional<Span> address = ContentAddress(scan, content, end)) {
                return scan.Slice(address->Start, address->End);
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// A tag with the content first: the first content address, as long as a refresh attribute starts
// after its first byte; the address then gives way to the last refresh attribute should that start
// inside it.
std::optional<std::string_view> AddressThenRefresh(Scanner& scan, std::size_t from, std::size_t end) {
    std::size_t lastRefresh = kNowhere;
    for (std::size_t at = scan.Find("http-equiv", from, end); at != kNowhere;
         at = scan.Find("http-equiv", at + 1, end)) {
        if (RefreshEnd(scan, at, end) != kNowhere) {
            lastRefresh = at;
        }
    }
    if (lastRefresh == kNowhere) {
        return std::nullopt;
    }
    for (std::size_t content = scan.Find("content", from, lastRefresh); content != kNowhere;
         content = scan.Find("content", content + 1, lastRefresh)) {
        if (std::optional<Span> address = ContentAddress(scan, content, end)) {
            if (address->Start >= lastRefresh) {
                return std::nullopt;
            }
            return scan.Slice(address->Start, std::min(address->End, lastRefresh));
        }
    }
    return std::nullopt;
}

enum class Order { RefreshFirst, AddressFirst };

// The address of the first meta tag that holds both in that order. A tag runs from "<meta" to the
// next ">"; a "<meta" inside a tag that holds neither order sees a part of it and holds none either.
std::optional<std::string_view> MetaRefreshTarget(Scanner& scan, Order order) {
    constexpr std::string_view kTag = "<meta";
    const std::size_t size = scan.Size();
    for (std::size_t at = scan.Find(kTag, 0, size); at != kNowhere;) {
        const std::size_t inside = at + kTag.size();
        std::size_t next = at + 1;
        if (inside == size || !IsWordByte(scan.At(inside))) {
            const std::size_t tagEnd = scan.FindByte('>', inside);
            std::optional<std::string_view> address = order == Order::RefreshFirst
                                                          ? RefreshThenAddress(scan, inside, tagEnd)
                                                          : AddressThenRefresh(scan, inside, tagEnd);
            if (address) {
                return address;
            }
            next = tagEnd;
        }
        at = scan.Find(kTag, next, size);
    }
    return std::nullopt;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t pos = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, pos)) {
        result.append(text.substr(pos, found - pos)).append(to);
        pos = found + from.size();
    }
    return result.append(text.substr(pos));
}

// Only absolute web addresses count: a relative or script target opens nothing from the list.
bool IsWebAddress(std::string_view target) {
    return target.starts_with("http://") || target.starts_with("https://");
}

}  // namespace

ScriptedRedirect ScriptedRedirectTarget(std::string_view page) {
    Scanner scan(page.substr(0, kScannedPageBytes));
    ScriptedRedirect result;
    if (std::optional<std::string_view> target = ScriptTarget(scan)) {
        std::string address = ReplaceAll(*target, "\\/", "/");
        if (IsWebAddress(address)) {
            result.Target = std::move(address);
        }
    }
    for (Order order : {Order::RefreshFirst, Order::AddressFirst}) {
        if (!result.Target.empty()) {
            break;
        }
        if (std::optional<std::string_view> target = MetaRefreshTarget(scan, order)) {
            std::string address = ReplaceAll(*target, "&amp;", "&");
            if (IsWebAddress(address)) {
                result.Target = std::move(address);
            }
        }
    }
    result.Steps = scan.Steps();
    return result;
}

}  // namespace search
