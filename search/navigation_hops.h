// Sec-Fetch-Site along a redirected navigation, as a browser sends it. A page reached from the
// service's own pages is same-origin while every hop stays on the service's host, same-site once a
// hop has gone to another host of the service's site (its robot check on wappass), and cross-site
// once a hop has left the site; coming back does not make it closer again. A visit the user typed in
// says none wherever it leads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/http_hop_headers.h"
#include "search/request_profile.h"

namespace search {

// How an address stands to the service's own pages, closest first.
enum class SiteRelation { SameOrigin, SameSite, CrossSite };

// The relation of `url` to https://www.baidu.com/; an address that does not parse is cross-site.
SiteRelation RelationToService(std::string_view url);

// The Sec-Fetch-Site value of a relation.
std::string_view SecFetchSiteValue(SiteRelation relation);

// One request's hops: each hop's Sec-Fetch-Site line tells the farthest relation of the hops so far.
class NavigationHops final : public platform::http::HopHeaders {
public:
    explicit NavigationHops(Navigation navigation) : navigation_(navigation) {}

    void AdjustForHop(std::string_view url, std::vector<std::string>& lines) override;

private:
    Navigation navigation_;
    SiteRelation farthest_ = SiteRelation::SameOrigin;
};

}  // namespace search
