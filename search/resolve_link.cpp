// ResolveLink over the request object: redirects off, the certificate verified, short timeouts, the
// request profile and the session's cookies over the session's kept connection (HTTP/2 where the
// server takes it), and the target taken
// from the answer. Of an answer that is a page, no more than the part scanned for a scripted
// redirect is downloaded (decoded bytes, when it comes compressed).
#include "search/resolve_link.h"

#include "platform/http_request.h"
#include "platform/http_request_object.h"
#include "search/request_profile.h"
#include "search/scripted_redirect.h"

namespace search {

namespace {

using platform::http::RequestObject;

// Short limits, so that a link that does not answer holds up the search for seconds, not minutes.
constexpr platform::http::Timeouts kLinkTimeouts{
    .ResolveMs = 5000, .ConnectMs = 5000, .SendMs = 10000, .ReceiveMs = 5000};

// One request for the target of `url`.
std::string AskForTarget(std::string_view url, search::ServiceSession& session,
                         const web::GoOnWaiting& goOnWaiting) {
    RequestObject request;
    // An object that refuses the options it is known to take stands for one that could not be made.
    if (!request.SetOption(RequestObject::kOptionEnableRedirects, 0) ||
        !request.SetOption(RequestObject::kOptionSslErrorIgnoreFlags, 0)) {
        return std::string(kNoRequestObject);
    }
    request.SetTimeouts(kLinkTimeouts);
    request.UsePool(&session.Connections());
    request.DecodeContent(true);
    request.OfferHttp2(true);
    request.UseHopCookies(&session.CookieStore());
    if (!request.Open("GET", OverHttps(url))) {
        return {};
    }
    request.LimitResponseBody(kScannedPageBytes);
    request.LimitWholeRequest(kLinkRequestLimit);
    for (const auto& [name, value] : ProfileHeaders(Navigation::FromServicePage)) {
        request.SetRequestHeader(name, value);
    }
    const bool answered = request.Send({}, goOnWaiting);
    session.SaveCookiesIfChanged();
    if (!answered) {
        return {};
    }
    if (auto location = request.GetResponseHeader("Location")) {
        return *location;
    }
    if (request.Status() == 200) {
        return ScriptedRedirectTarget(request.ResponseBody()).Target;
    }
    return {};
}

}  // namespace

std::string OverHttps(std::string_view link) {
    constexpr std::string_view kPlainScheme = "http://";
    if (!IsServiceRedirectLink(link) || !link.starts_with(kPlainScheme)) {
        return std::string(link);
    }
    return "https://" + std::string(link.substr(kPlainScheme.size()));
}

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
