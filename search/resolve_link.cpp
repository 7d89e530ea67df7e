// ResolveLink over the request object: redirects off, certificate errors ignored, short timeouts,
// the request profile and the session's cookies, and the target taken from the answer. Of an answer
// that is a page, no more than the part scanned for a scripted redirect is downloaded.
#include "search/resolve_link.h"

#include "platform/http_request.h"
#include "platform/http_request_object.h"
#include "search/request_profile.h"
#include "search/scripted_redirect.h"
#include "text/split.h"
#include "web/cookies.h"

namespace search {

namespace {

using platform::http::RequestObject;

// Short limits, so that a link that does not answer holds up the search for seconds, not minutes.
constexpr platform::http::Timeouts kLinkTimeouts{
    .ResolveMs = 5000, .ConnectMs = 5000, .SendMs = 10000, .ReceiveMs = 5000};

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
std::string AskForTarget(std::string_view url, search::ServiceSession& session,
                         const web::GoOnWaiting& goOnWaiting) {
    RequestObject request;
    // An object that refuses the options it is known to take stands for one that could not be made.
    if (!request.SetOption(RequestObject::kOptionEnableRedirects, 0) ||
        !request.SetOption(RequestObject::kOptionSslErrorIgnoreFlags,
                           static_cast<int>(platform::http::kSecurityIgnoreCertificateErrors))) {
        return std::string(kNoRequestObject);
    }
    request.SetTimeouts(kLinkTimeouts);
    if (!request.Open("GET", url)) {
        return {};
    }
    request.LimitResponseBody(kScannedPageBytes);
    for (const search::ProfileHeader& header : search::kProfileHeaders) {
        request.SetRequestHeader(header.Name, header.Value);
    }
    if (!session.Cookies().empty()) {
        request.SetRequestHeader("Cookie", session.Cookies());
    }
    if (!request.Send({}, goOnWaiting)) {
        return {};
    }
    session.KeepCookies(AnswerCookies(request.GetAllResponseHeaders()));
    if (auto location = request.GetResponseHeader("Location")) {
        return *location;
    }
    if (request.Status() == 200) {
        return ScriptedRedirectTarget(request.ResponseBody()).Target;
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

// A redirect link may answer with another one, the same link over https for instance. A request
// given up ends the resolution with no target.
std::string ResolveLink(std::string_view url, search::ServiceSession& session,
                        const web::GoOnWaiting& goOnWaiting) {
    std::string target = AskForTarget(url, session, goOnWaiting);
    for (int followed = 0; IsServiceRedirectLink(target); ++followed) {
        if (followed == kMostFollowedRedirectLinks) {
            return {};
        }
        target = AskForTarget(target, session, goOnWaiting);
    }
    return target;
}

}  // namespace search
