// Classifies a page answer by the engine's status text, the redirect it reported and the page title.
#include "search/page_answer.h"

#include <string>

#include "platform/codepage.h"
#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/decimal_digits.h"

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

bool NamesCaptchaHost(std::string_view text) {
    return text::FindIgnoringCase(text, kCaptchaHost) != std::string_view::npos;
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
    if (Title(pageText) == kVerificationTitle || NamesCaptchaHost(outputs.RedirectLocation)) {
        return PageAnswer::Verification;
    }
    return IsSuccessStatus(outputs.StatusText) ? PageAnswer::Page : PageAnswer::Failed;
}
