// Sec-Fetch-Site along a redirected navigation: each address's relation to the service, and the
// line each hop of a chain sends.
#include "search/navigation_hops.h"

#include <gtest/gtest.h>

namespace search {
namespace {

TEST(NavigationHops, EachAddressStandsToTheServiceAsABrowserSeesIt) {
    const struct {
        std::string_view Url;
        SiteRelation Relation;
    } cases[] = {
        {"https://www.baidu.com/s?wd=kw", SiteRelation::SameOrigin},
        {"https://WWW.Baidu.com/", SiteRelation::SameOrigin},
        {"https://www.baidu.com:443/link?url=x", SiteRelation::SameOrigin},
        {"https://www.baidu.com:8443/", SiteRelation::SameSite},
        {"https://wappass.baidu.com/static/captcha/tuxing.html", SiteRelation::SameSite},
        {"https://baidu.com/", SiteRelation::SameSite},
        {"http://www.baidu.com/", SiteRelation::CrossSite},
        {"http://wappass.baidu.com/", SiteRelation::CrossSite},
        {"https://notbaidu.com/", SiteRelation::CrossSite},
        {"https://www.baidu.com.evil.test/", SiteRelation::CrossSite},
        {"https://target.example/1-1", SiteRelation::CrossSite},
        {"not a url", SiteRelation::CrossSite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Url);
        EXPECT_EQ(RelationToService(c.Url), c.Relation);
    }
}

// The lines of a page request as it goes out hop by hop: the value of Sec-Fetch-Site at each hop.
std::vector<std::string> SecFetchSiteAlong(Navigation navigation, const std::vector<std::string>& hops) {
    NavigationHops adjust(navigation);
    const std::vector<std::pair<std::string, std::string>> profile = ProfileHeaders(navigation);
    std::vector<std::string> lines;
    for (const auto& [name, value] : profile) {
        lines.push_back(name + ": " + value);
    }
    std::vector<std::string> values;
    for (const std::string& url : hops) {
        adjust.AdjustForHop(url, lines);
        const std::size_t before = values.size();
        for (const std::string& line : lines) {
            if (line.starts_with("Sec-Fetch-Site: ")) {
                values.push_back(line.substr(16));
            }
        }
        EXPECT_EQ(values.size(), before + 1) << "one Sec-Fetch-Site line at " << url;
    }
    return values;
}

TEST(NavigationHops, AHopTellsTheFarthestRelationOfTheChainSoFar) {
    const struct {
        const char* Name;
        Navigation Kind;
        std::vector<std::string> Hops;
        std::vector<std::string> Sent;
    } cases[] = {
        {"a page that stays on www",
         Navigation::FromServicePage,
         {"https://www.baidu.com/s?wd=kw"},
         {"same-origin"}},
        {"a page sent through the robot check and back",
         Navigation::FromServicePage,
         {"https://www.baidu.com/s?wd=kw", "https://wappass.baidu.com/static/captcha/tuxing.html",
          "https://www.baidu.com/s?wd=kw"},
         {"same-origin", "same-site", "same-site"}},
        {"a page sent to another site and back",
         Navigation::FromServicePage,
         {"https://www.baidu.com/s?wd=kw", "https://elsewhere.test/", "https://wappass.baidu.com/",
          "https://www.baidu.com/"},
         {"same-origin", "cross-site", "cross-site", "cross-site"}},
        {"a typed-in visit wherever it leads",
         Navigation::HomeVisit,
         {"https://www.baidu.com/", "https://wappass.baidu.com/", "https://elsewhere.test/"},
         {"none", "none", "none"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SecFetchSiteAlong(c.Kind, c.Hops), c.Sent);
    }
}

}  // namespace
}  // namespace search
