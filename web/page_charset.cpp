// Finding a page's declared charset.
#include "web/page_charset.h"

#include "regex/regex_matcher.h"
#include "text/ascii_case.h"

namespace web {

namespace {

// The pattern's every match starts with "<meta" in some letter case. Those letters have no
// non-ASCII case variants, so a sample without that text cannot match and the pattern is not worth
// compiling.
bool MayDeclareCharset(std::string_view sample) {
    return text::ContainsIgnoringCase(sample, "<meta");
}

}  // namespace

std::optional<std::string> DeclaredCharset(regex::RegexMatcher& matcher, std::string_view pageText) {
    constexpr std::string_view kPattern = R"(<meta.+?charset=[^\w]?([-\w]+))";
    std::string_view sample = pageText.substr(0, kCharsetSampleBytes);
    if (!MayDeclareCharset(sample)) {
        return std::string();
    }
    if (!matcher.ExecutePattern(kPattern, sample)) {
        return std::nullopt;
    }
    return matcher.SubMatchText(1, 1);
}

bool NeedsDecoding(std::string_view charsetName) {
    return !charsetName.empty() && charsetName != "gbk" && charsetName != "gb2312";
}

}  // namespace web
