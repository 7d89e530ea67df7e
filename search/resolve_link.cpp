// ResolveLink over the request object: redirects off, certificate errors ignored, short timeouts,
// the request profile and the session's cookies, and the target taken from the answer.
#include "search/resolve_link.h"

#include <optional>

#include "platform/http_request.h"
#include "platform/http_request_object.h"
#include "regex/regex_matcher.h"
#include "search/request_profile.h"
#include "text/split.h"
#include "web/cookies.h"

namespace search {

namespace {

using platform::http::RequestObject;

// Short limits, so that a link that does not answer holds up the search for seconds, not minutes.
constexpr platform::http::Timeouts kLinkTimeouts{
    .ResolveMs = 5000, .ConnectMs = 5000, .SendMs = 10000, .ReceiveMs = 5000};

// Script redirect: location.replace("…") or with single quotes. Group 2 is the target.
constexpr std::string_view kScriptRedirectPattern = R"(location\.replace\(\s*(["'])(.*?)\1\s*\))";

// Meta refresh, with http-equiv before or after content. Group 1 is the target.
constexpr std::string_view kMetaRefreshPatterns[] = {
    R"(<meta\b[^>]*?http-equiv\s*=\s*["']?refresh["']?[^>]*?content\s*=\s*["']?\s*\d*\s*;\s*url\s*=\s*['"]?([^'"\s>]+))",
    R"(<meta\b[^>]*?content\s*=\s*["']?\s*\d*\s*;\s*url\s*=\s*['"]?([^'"\s>]+)[^>]*?http-equiv\s*=\s*["']?refresh)",
};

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
std::optional<std::string> WebAddress(std::string target) {
    if (target.starts_with("http://") || target.starts_with("https://")) {
        return target;
    }
    return std::nullopt;
}

std::optional<std::string> FirstGroup(std::string_view pattern, std::string_view body, int group) {
    regex::RegexMatcher matcher;
    if (!matcher.ExecutePattern(pattern, body) || matcher.MatchCount() < 1) {
        return std::nullopt;
    }
    return matcher.SubMatchText(1, group);
}

// The target of a page that redirects by script or by meta refresh; escapes of a script string
// ("\/") and of an attribute ("&amp;") are undone.
std::string ScriptedRedirectTarget(std::string_view body) {
    if (auto target = FirstGroup(kScriptRedirectPattern, body, 2)) {
        *target = ReplaceAll(*target, "\\/", "/");
        if (auto address = WebAddress(*target)) {
            return *address;
        }
    }
    for (std::string_view pattern : kMetaRefreshPatterns) {
        if (auto target = FirstGroup(pattern, body, 1)) {
            *target = ReplaceAll(*target, "&amp;", "&");
            if (auto address = WebAddress(*target)) {
                return *address;
            }
        }
    }
    return {};
}

// The cookies the answer's Set-Cookie lines set, "name=value; name=value".
std::string AnswerCookies(std::string_view headerLines) {
    std::string cookies;
    for (std::string_view line : text::SplitAtCrLf(headerLines)) {
        std::string cookie;
        if (web::CookieFromHeaderLine(line, cookie)) {
            cookies += (cookies.empty() ? "" : "; ") + cookie;
        }
    }
    return cookies;
}

// One request for the target of `url`.
std::string AskForTarget(std::string_view url, search::ServiceSession& session) {
    RequestObject request;
    // An object that refuses the options it is known to take stands for one that could not be made.
    if (!request.SetOption(RequestObject::kOptionEnableRedirects, 0) ||
        !request.SetOption(RequestObject::kOptionSslErrorIgnoreFlags,
                           static_cast<int>(platform::http::kSecurityIgnoreCertificateErrors))) {
        return "Error!";
    }
    request.SetTimeouts(kLinkTimeouts);
    if (!request.Open("GET", url)) {
        return {};
    }
    for (const search::ProfileHeader& header : search::kProfileHeaders) {
        request.SetRequestHeader(header.Name, header.Value);
    }
    if (!session.Cookies().empty()) {
        request.SetRequestHeader("Cookie", session.Cookies());
    }
    if (!request.Send()) {
        return {};
    }
    session.KeepCookies(AnswerCookies(request.GetAllResponseHeaders()));
    if (auto location = request.GetResponseHeader("Location")) {
        return *location;
    }
    if (request.Status() == 200) {
        return ScriptedRedirectTarget(request.ResponseBody());
    }
    return {};
}

}  // namespace

bool IsRedirectLink(std::string_view link) {
    return link.starts_with(kRedirectPrefix);
}

bool IsServiceRedirectLink(std::string_view link) {
    constexpr std::string_view kPlainScheme = "http://";
    constexpr std::string_view kSecureScheme = "https://";
    static_assert(kRedirectPrefix.starts_with(kPlainScheme));
    return link.starts_with(kRedirectPrefix) ||
           (link.starts_with(kSecureScheme) &&
            link.substr(kSecureScheme.size()).starts_with(kRedirectPrefix.substr(kPlainScheme.size())));
}

// A redirect link may answer with another one, the same link over https for instance.
std::string ResolveLink(std::string_view url, search::ServiceSession& session) {
    std::string target = AskForTarget(url, session);
    for (int followed = 0; IsServiceRedirectLink(target); ++followed) {
        if (followed == kMostFollowedRedirectLinks) {
            return {};
        }
        target = AskForTarget(target, session);
    }
    return target;
}

}  // namespace search
