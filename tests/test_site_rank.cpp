// A site's rank among result links: its own host and its subdomains count, look-alike hosts do not.
#include "app/site_rank.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The host must be the domain or end in a dot plus the domain; letter case, a trailing dot, user
// info and a port make no difference. The domain in a path, in a query or inside a longer host
// does not count, nor does an ftp link, text with no scheme, or empty text.
TEST(SiteRank, AHostIsOnADomainOrBelowIt) {
    struct Case {
        std::string link;
        bool onDomain;
    } cases[] = {
        {"http://example.com/", true},
        {"https://www.example.com/a?b#c", true},
        {"http://a.b.example.com", true},
        {"HTTPS://WWW.Example.COM/", true},
        {"http://example.com./x", true},
        {"http://user@news.example.com:8080/", true},
        {"http://notexample.com/", false},
        {"http://example.com.evil.org/", false},
        {"http://evil.org/?u=http://example.com/", false},
        {"http://evil.org/example.com", false},
        {"ftp://example.com/", false},
        {"example.com", false},
        {"http://www.baidu.com/link?url=abc", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkIsOnDomain(c.link, "example.com"), c.onDomain) << c.link;
    }
}

TEST(SiteRank, TheBestPositionCountsFromOneAndAbsenceSaysHowFarItWasLookedFor) {
    const std::vector<std::string> links = {"http://a.org/", "https://zhidao.example.com/q/1",
                                            "http://example.com/", "http://b.org/"};
    // Positions count from 1. The subdomain at index 1 matches first, so the answer is 2, not the
    // bare host's 3.
    EXPECT_EQ(BestPosition(links, "example.com"), 2);
    EXPECT_EQ(BestPosition(links, "b.org"), 4);
    // Absence is nullopt, also for an empty list. RankLine then gives the number of links searched
    // (4) in place of a position.
    EXPECT_EQ(BestPosition(links, "c.org"), std::nullopt);
    EXPECT_EQ(BestPosition({}, "a.org"), std::nullopt);
    EXPECT_EQ(RankLine("品牌", "example.com", 2, 4), "关键词 品牌：example.com 第2名");
    EXPECT_EQ(RankLine("品牌", "c.org", std::nullopt, 4), "关键词 品牌：c.org 未进入前4名");
}

}  // namespace
}  // namespace app
