// Which charset a page is in: the name it declares in a meta tag near its start, and the rule for
// which names the engine decodes into program text (the rest stay as received).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace regex {
class RegexMatcher;
}

namespace web {

// How much of the page text is searched for the declaration.
inline constexpr std::size_t kCharsetSampleBytes = 1024;

// The charset the first 1024 bytes of `pageText` declare, found with the caller's matcher; empty
// when they declare none. nullopt when the matcher could not run the pattern.
std::optional<std::string> DeclaredCharset(regex::RegexMatcher& matcher, std::string_view pageText);

// True for a non-empty name other than exactly "gbk" or "gb2312" (letter case counts).
bool NeedsDecoding(std::string_view charsetName);

}  // namespace web
