// Where a redirect link's answer sends the browser when the answer is a page (status 200) instead of
// a redirect: a script that calls location.replace("…") or a meta refresh tag. Only the start of
// the page is read, and in time linear in it, so a crafted answer costs no more than its network
// time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace search {

// How much of the page is read.
inline constexpr std::size_t kScannedPageBytes = 64 * 1024;

struct ScriptedRedirect {
    std::string Target;     // empty when the page names none
    std::size_t Steps = 0;  // how many bytes the scan read, counting each read; the measure of its work
};

// In the first kScannedPageBytes of the page, letter case ignored in the words: the string of the
// first location.replace( call, in double or single quotes and on one line, its "\/" read as "/";
// otherwise the address of the first meta tag that has http-equiv refresh before its content
// "N; url=ADDRESS", then of the first that has it after, its "&amp;" read as "&". Each counts only
// when it is an absolute http or https address; empty when none does.
ScriptedRedirect ScriptedRedirectTarget(std::string_view page);

}  // namespace search
