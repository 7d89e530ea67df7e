// The relation of each hop to the service, and the Sec-Fetch-Site line that follows from the hops.
#include "search/navigation_hops.h"

#include <algorithm>
#include <optional>

#include "platform/http_url.h"
#include "search/search_query.h"
#include "text/ascii_case.h"

namespace search {

namespace {

// The site of the service's host: its registrable domain.
constexpr std::string_view kServiceSite = kSearchHost.substr(kSearchHost.find('.') + 1);
static_assert(kServiceSite == "baidu.com");

constexpr std::string_view kSecFetchSite = "Sec-Fetch-Site";

}  // namespace

SiteRelation RelationToService(std::string_view url) {
    const std::optional<platform::http::UrlComponents> parts = platform::http::CrackUrl(url);
    // Sites are told apart by scheme too: a plain-http host of the service is another site.
    if (!parts || !parts->Secure || !platform::http::HostIsOnDomain(parts->Host, kServiceSite)) {
        return SiteRelation::CrossSite;
    }
    constexpr int kHttpsPort = 443;
    const bool sameOrigin = text::EqualsIgnoringCase(parts->Host, kSearchHost) && parts->Port == kHttpsPort;
    return sameOrigin ? SiteRelation::SameOrigin : SiteRelation::SameSite;
}

std::string_view SecFetchSiteValue(SiteRelation relation) {
    switch (relation) {
        case SiteRelation::SameOrigin:
            return "same-origin";
        case SiteRelation::SameSite:
            return "same-site";
        case SiteRelation::CrossSite:
            return "cross-site";
    }
    return "cross-site";
}

void NavigationHops::AdjustForHop(std::string_view url, std::vector<std::string>& lines) {
    if (navigation_ == Navigation::HomeVisit) {
        return;
    }
    farthest_ = std::max(farthest_, RelationToService(url));
    for (std::string& line : lines) {
        if (platform::http::IsHeaderLineOf(line, kSecFetchSite)) {
            line = std::string(kSecFetchSite) + ": " + std::string(SecFetchSiteValue(farthest_));
        }
    }
}

}  // namespace search
