// Turns one of the search service's redirect links into the address it points to, with requests
// that do not follow the redirect. They carry the request profile and the session's cookies, always
// over https, and the cookies their answers set go back into the session.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "search/service_session.h"
#include "web/web_request.h"

namespace search {

// "http://www.baidu.com/link?url=": a result link that begins with these 30 characters is resolved.
inline constexpr std::string_view kRedirectPrefix = "http://www.baidu.com/link?url=";

// ResolveLink's answer when it cannot make a request object: no address, whatever it reads like.
inline constexpr std::string_view kNoRequestObject = "Error!";

// The longest one request for a link's target may take, trickling answers included: ten links of a
// page that answer a byte a second cost seconds, not minutes. Pages keep the longer limit.
inline constexpr std::chrono::seconds kLinkRequestLimit{15};

// The most redirect links a resolution follows after the first one.
inline constexpr int kMostFollowedRedirectLinks = 3;

// True when the link's first 30 bytes are kRedirectPrefix.
bool IsRedirectLink(std::string_view link);

// A redirect link of the service over http or https, as a redirect link's answer may name one.
bool IsServiceRedirectLink(std::string_view link);

// The link over https when it is a redirect link of the service written with http://, as a browser
// that has seen the service's Strict-Transport-Security asks for it; any other link as it is.
std::string OverHttps(std::string_view link);

// The Location header of the answer, whatever its status; for a 200 answer without one, the target of
// a script (location.replace("...")) or meta refresh redirect in the start of its body
// (ScriptedRedirectTarget). A target that is again a redirect link of the service is resolved in
// turn, up to kMostFollowedRedirectLinks of them. Empty when a request fails or is given up by
// `goOnWaiting`, an answer names no target or the last one followed is still a redirect link;
// kNoRequestObject when no request object can be made. Each request ends after kLinkRequestLimit
// at the latest.
std::string ResolveLink(std::string_view url, search::ServiceSession& session,
                        const web::GoOnWaiting& goOnWaiting = {});

}  // namespace search
