// The request header block, built in the engine's order: caller's lines, defaults, names, the
// Connection rule, the Cookie rule.
#include "web/header_block.h"

#include <algorithm>
#include <vector>

#include "text/ascii_case.h"
#include "text/split.h"

namespace web {

namespace {

// Key keeps the name with its colon and, in most rows, the blank after it. The check looks for it
// anywhere in the block, ignoring ASCII case, so a caller's line of that name, or the same text
// inside another line, keeps the default out.
struct DefaultHeader {
    std::string_view Key;  // searched for anywhere in the block, ASCII letter case ignored
    std::string_view Line;
    bool PostOnly;
};

// Rows are appended in this order after the caller's lines, each ending in CR LF. Content-Type
// goes to POST requests only, and its key has no trailing blank, so "Content-Type:x" also counts
// as present.
constexpr DefaultHeader kDefaultHeaderBlock[] = {
    {"User-Agent: ", "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n",
     false},
    {"Accept: ", "Accept: text/html, application/xhtml+xml, */*\r\n", false},
    {"Accept-Encoding: ", "Accept-Encoding: gbk, GB2312\r\n", false},
    {"Accept-Language: ", "Accept-Language: zh-cn\r\n", false},
    {"Content-Type:", "Content-Type: application/x-www-form-urlencoded\r\n", true},
    {"Cache-Control: ", "Cache-Control: no-cache\r\n", false},
};

// Rebuilt in one pass: erasing in place would move the rest of the block once per occurrence.
void RemoveAll(std::string& text, std::string_view what) {
    // When nothing matches, `from` stays 0 and the text is left as it was. Example: in
    // "A\r\nX\r\nB" with `what` "X\r\n", `kept` gets "A\r\n" in the loop and "B" after it.
    std::string kept;
    std::size_t from = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, from)) {
        kept.append(text, from, pos - from);
        from = pos + what.size();
    }
    if (from != 0) {
        kept.append(text, from);
        text = std::move(kept);
    }
}

void DropKeepAliveLine(std::string& block) {
    if (block.find("Connection") == std::string::npos) {
        return;
    }
    // Only the first line starting with "Connection" decides, and the match is case-sensitive.
    // When its value is exactly "keep-alive", every identical line is removed.
    for (std::string_view line : text::SplitAtCrLf(block)) {
        if (line.starts_with("Connection")) {
            if (HeaderValue(line) == "keep-alive") {
                RemoveAll(block, "Connection: keep-alive\r\n");
            }
            return;
        }
    }
}

void AddCookieLine(std::string& block, std::string_view sendCookies) {
    if (sendCookies.empty() || text::ContainsIgnoringCase(block, "Cookie:")) {
        return;
    }
    // A caller may pass a whole "Cookie: ..." line, which goes in as it is. Otherwise the name is
    // put before the text. The leading CR LF parts it from the last line, which normalisation
    // leaves without one.
    if (text::ContainsIgnoringCase(sendCookies, "Cookie:")) {
        block.append("\r\n").append(sendCookies).append("\r\n");
    } else {
        block.append("\r\nCookie: ").append(sendCookies).append("\r\n");
    }
}

}  // namespace

std::string CapitalizeFirst(std::string_view text) {
    std::string result(text);
    if (!result.empty()) {
        result[0] = text::UpperAscii(result[0]);
    }
    return result;
}

std::string NormalizeHeaderNames(std::string_view block) {
    std::string result;
    result.reserve(block.size() + 2);
    for (std::string_view piece : text::SplitAtCrLf(block)) {
        std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        std::string_view name = piece.substr(0, colon);
        // `<=` lets a trailing dash yield an empty last word, so "a-" stays "A-". In a name
        // without a dash, `dash` becomes its size and the whole name is one word.
        for (std::size_t wordStart = 0; wordStart <= name.size();) {
            std::size_t dash = std::min(name.find('-', wordStart), name.size());
            result += CapitalizeFirst(name.substr(wordStart, dash - wordStart));
            if (dash < name.size()) {
                result += '-';
            }
            wordStart = dash + 1;
        }
        result.append(piece.substr(colon)).append("\r\n");
    }
    if (!result.empty()) {
        // Drops the CR LF after the last line; these are the two bytes reserved above.
        result.resize(result.size() - 2);
    }
    return result;
}

std::string HeaderValue(std::string_view line) {
    constexpr std::string_view kKey = "Connection: ";
    std::size_t pos = line.rfind(kKey);
    return pos == std::string_view::npos ? std::string() : std::string(line.substr(pos + kKey.size()));
}

std::string BuildHeaderBlock(const HeaderBlockSettings& settings) {
    std::string block(settings.ExtraHeaders);
    if (!block.empty()) {
        block += "\r\n";
    }
    if (settings.AddDefaultHeaders) {
        for (const DefaultHeader& row : kDefaultHeaderBlock) {
            if ((!row.PostOnly || settings.IsPost) && !text::ContainsIgnoringCase(block, row.Key)) {
                block += row.Line;
            }
        }
    }
    if (settings.NormalizeHeaders) {
        block = NormalizeHeaderNames(block);
    }
    // Runs after normalisation, which gives a caller's "connection" line the capital this
    // exact-case search needs.
    DropKeepAliveLine(block);
    AddCookieLine(block, settings.SendCookies);
    return block;
}

}  // namespace web
