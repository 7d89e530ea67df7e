// Classifies a page answer by the engine's status text, the addresses the request went to, the
// redirect it reported, the page's title and the marks of the robot check in its markup.
#include "search/page_answer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/codepage.h"
#include "search/page_markup.h"
#include "search/page_title.h"
#include "search/result_text_decoding.h"
#include "text/ascii_case.h"

namespace search {

namespace {

constexpr std::string_view kCaptchaHost = "wappass.baidu.com";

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

// An answer came, and its HTTP status is a success.
bool IsSuccess(const web::WebRequestOutputs& outputs) {
    return outputs.Failure == web::RequestFailure::None && outputs.HttpStatus >= 200 &&
           outputs.HttpStatus <= 299;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
    return pos;
}

// The string literal that starts at `pos`, its "\/" read as "/"; nullopt when none starts there.
std::optional<std::string> StringLiteralAt(std::string_view script, std::size_t pos) {
    if (pos >= script.size() || (script[pos] != '"' && script[pos] != '\'')) {
        return std::nullopt;
    }
    const char quote = script[pos];
    std::string value;
    for (std::size_t at = pos + 1; at < script.size() && script[at] != '\n'; ++at) {
        if (script[at] == quote) {
            return value;
        }
        if (script[at] == '\\' && at + 1 < script.size()) {
            ++at;
        }
        value += script[at];
    }
    return std::nullopt;
}

// Whether the script sends the browser to the captcha site: location.replace(…) or .assign(…),
// or a string assigned to location.href or to location itself.
bool ScriptSendsToCaptcha(std::string_view script) {
    constexpr std::string_view kLocation = "location";
    for (std::size_t at = text::FindIgnoringCase(script, kLocation); at != std::string_view::npos;
         at = text::FindIgnoringCase(script, kLocation, at + 1)) {
        std::size_t pos = at + kLocation.size();
        std::optional<std::string> target;
        bool call = false;
        for (std::string_view method : {".replace", ".assign"}) {
            if (text::StartsWithIgnoringCase(script.substr(pos), method)) {
                pos = SkipSpaces(script, pos + method.size());
                call = pos < script.size() && script[pos] == '(';
                pos = SkipSpaces(script, pos + 1);
            }
        }
        if (!call) {
            const bool href = text::StartsWithIgnoringCase(script.substr(pos), ".href");
            if (href) {
                pos += 5;
            } else if (at > 0 && IsWordByte(script[at - 1])) {
                continue;  // another name that ends in "location"
            }
            pos = SkipSpaces(script, pos);
            if (pos + 1 >= script.size() || script[pos] != '=' || script[pos + 1] == '=') {
                continue;
            }
            pos = SkipSpaces(script, pos + 1);
        }
        target = StringLiteralAt(script, pos);
        if (target && IsCaptchaAddress(*target)) {
            return true;
        }
    }
    return false;
}

// The address of a meta refresh's content "N; url=ADDRESS"; empty without one.
std::string RefreshTarget(std::string_view attributes) {
    const std::optional<std::string_view> equiv = markup::AttributeValue(attributes, "http-equiv");
    if (!equiv || !text::EqualsIgnoringCase(*equiv, "refresh")) {
        return {};
    }
    const std::string content =
        DecodeCharacterReferences(markup::AttributeValue(attributes, "content").value_or(""));
    const std::size_t semicolon = content.find_first_of(";,");
    if (semicolon == std::string::npos) {
        return {};
    }
    std::size_t pos = SkipSpaces(content, semicolon + 1);
    if (text::StartsWithIgnoringCase(std::string_view(content).substr(pos), "url")) {
        pos = SkipSpaces(content, pos + 3);
        if (pos < content.size() && content[pos] == '=') {
            pos = SkipSpaces(content, pos + 1);
        }
    }
    std::string_view target = std::string_view(content).substr(pos);
    if (!target.empty() && (target.front() == '"' || target.front() == '\'')) {
        target = target.substr(1, target.find(target.front(), 1) - 1);
    }
    return std::string(target.substr(0, target.find_first_of(" \t\r\n")));
}

bool IsRobotCheckElement(std::string_view attributes) {
    const std::string_view classList = markup::AttributeValue(attributes, "class").value_or("");
    return markup::HasClassStartingWith(classList, "passMod_") ||
           markup::HasClass(classList, "timeout-button") ||
           markup::AttributeValue(attributes, "id").value_or("") == "timeout-button";
}

// The robot check's marks in the markup: its dialog's elements, or a hop to the captcha site.
bool MarkupIsRobotCheck(std::string_view page) {
    markup::TagScanner scanner(page);
    while (std::optional<markup::Tag> tag = scanner.Next()) {
        if (tag->Closing) {
            continue;
        }
        if (IsRobotCheckElement(tag->Attributes)) {
            return true;
        }
        if (markup::IsNamed(*tag, "script") && ScriptSendsToCaptcha(scanner.ElementText())) {
            return true;
        }
        if (markup::IsNamed(*tag, "meta") && IsCaptchaAddress(RefreshTarget(tag->Attributes))) {
            return true;
        }
    }
    return false;
}

}  // namespace

PageAnswer ClassifyPageAnswer(std::string_view pageText, const web::WebRequestOutputs& outputs) {
    static const std::string kVerificationTitle = platform::codepage::Utf8ToText("百度安全验证");
    if (PassedTheCaptchaSite(outputs)) {
        return PageAnswer::Verification;
    }
    const std::string_view bytes = outputs.ResponseBytes.empty() ? pageText : outputs.ResponseBytes;
    if (DocumentTitle(bytes, outputs.ResponseHeaders) == kVerificationTitle || MarkupIsRobotCheck(pageText)) {
        return PageAnswer::Verification;
    }
    return IsSuccess(outputs) ? PageAnswer::Page : PageAnswer::Failed;
}

bool IsNoResultsPage(std::string_view pageText) {
    // In program text, and in UTF-8 for a page the engine left undecoded.
    static const std::array<std::string, 4> kNotices = {
        platform::codepage::Utf8ToText("抱歉，未找到相关结果"),
        platform::codepage::Utf8ToText("很抱歉，没有找到与"), std::string("抱歉，未找到相关结果"),
        std::string("很抱歉，没有找到与")};
    for (const std::string& notice : kNotices) {
        if (pageText.find(notice) != std::string_view::npos) {
            return true;
        }
    }
    markup::TagScanner scanner(pageText);
    while (std::optional<markup::Tag> tag = scanner.Next()) {
        if (!tag->Closing &&
            markup::HasClass(markup::AttributeValue(tag->Attributes, "class").value_or(""), "nors")) {
            return true;
        }
    }
    return false;
}

}  // namespace search
