// Classifies a page answer by the engine's status text, the addresses the request went to, the
// redirect it reported and the page title.
#include "search/page_answer.h"

#include <algorithm>
#include <string>

#include "platform/codepage.h"
#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/decimal_digits.h"

namespace search {

namespace {

constexpr std::string_view kCaptchaHost = "wappass.baidu.com";

// The text between the first <title ...> and </title>; empty without one.
std::string_view Title(std::string_view page) {
    std::size_t open = text::FindIgnoringCase(page, "<title");
    if (open == std::string_view::npos) {
        return {};
    }
    std::size_t start = page.find('>', open);
    if (start == std::string_view::npos) {
        return {};
    }
    std::size_t end = text::FindIgnoringCase(page, "</title>", start);
    return text::Trim(page.substr(start + 1, end == std::string_view::npos ? 0 : end - start - 1),
                      text::kAsciiWhitespace);
}

// The host of an absolute http or https address, without user information and port; empty for
// anything else (a relative address has no host of its own).
std::string_view HostOf(std::string_view url) {
    std::size_t start = 0;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (text::StartsWithIgnoringCase(url, scheme)) {
            start = scheme.size();
        }
    }
    if (start == 0) {
        return {};
    }
    std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    return host;
}

bool IsCaptchaAddress(std::string_view url) {
    return text::EqualsIgnoringCase(HostOf(url), kCaptchaHost);
}

// Every address the request went to, and the redirect it did not follow, if any.
bool PassedTheCaptchaSite(const web::WebRequestOutputs& outputs) {
    return IsCaptchaAddress(outputs.RedirectLocation) ||
           std::any_of(outputs.VisitedUrls.begin(), outputs.VisitedUrls.end(),
                       [](const std::string& url) { return IsCaptchaAddress(url); });
}

// The status text starts with the HTTP status of the last answer, or is one of the engine's own
// messages (numbered 700 to 713, or without a number) when no answer came.
bool IsSuccessStatus(std::string_view statusText) {
    return statusText.size() >= 3 && statusText[0] == '2' && text::IsAsciiDigit(statusText[1]) &&
           text::IsAsciiDigit(statusText[2]) && (statusText.size() == 3 || statusText[3] == ' ');
}

}  // namespace

PageAnswer ClassifyPageAnswer(std::string_view pageText, const web::WebRequestOutputs& outputs) {
    static const std::string kVerificationTitle = platform::codepage::Utf8ToText("百度安全验证");
    if (Title(pageText) == kVerificationTitle || PassedTheCaptchaSite(outputs)) {
        return PageAnswer::Verification;
    }
    return IsSuccessStatus(outputs.StatusText) ? PageAnswer::Page : PageAnswer::Failed;
}

}  // namespace search
