// The cookie store: where each cookie goes, what removes it, what it refuses while the rest of an
// answer still counts, and the limits with their least-recently-used eviction.
#include "web/cookie_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/cookie_date.h"

namespace {

using namespace std::chrono;
using web::CookieStore;

// Each test's store reads its time from the fixture's now_ field through the lambda at every call,
// so a test moves time by changing now_ rather than by waiting.
class CookieStoreTest : public ::testing::Test {
protected:
    // A fixed moment five hours into a whole day, so every expiry in these tests is counted from
    // the same start.
    sys_seconds now_ = sys_days{2026y / 12 / 13} + 5h;
    CookieStore store_{[this] { return now_; }};
};

// One routing check: the URL whose answer carried the single Set-Cookie value, the URL asked for
// later, and whether any Cookie header at all should go with that request; the header's text
// itself is not compared.
struct RoutingCase {
    const char* setFrom;
    const char* setCookie;
    const char* requestTo;
    bool sent;
};

// Host-only cookies match only the exact host, compared case-insensitively. A Domain attribute
// widens a cookie to that domain and its subdomains only when the setting host lies within it and
// the domain is not a public suffix; a suffix that is the setting host itself makes a host-only
// cookie instead. An empty Domain counts as absent. A partial label such as ample.com, or an
// address tail such as 0.0.1, is refused.
TEST_F(CookieStoreTest, CookiesGoOnlyToTheHostsPathsAndSchemesTheyBelongTo) {
    // Without a Path, the default is the request path up to its last slash, so /a/b/page gives
    // /a/b and /page gives /. A Path that does not start with a slash falls back to that default.
    // A path matches itself and anything after a slash, so /x reaches /x/y but not /xy, and /x/
    // does not reach /x. Secure cookies are neither set from http nor sent over it, a __Secure-
    // name needs the same, and a __Host- name refuses a Domain.
    const RoutingCase cases[] = {
        // host-only
        {"https://www.example.com/", "a=1", "https://www.example.com/", true},
        {"https://www.example.com/", "a=1", "https://sub.www.example.com/", false},
        {"https://www.example.com/", "a=1", "https://example.com/", false},
        {"https://www.example.com/", "a=1", "https://www.other.com/", false},
        {"https://WWW.Example.COM/", "a=1", "https://www.example.com/x", true},
        // a domain the setting host lies in
        {"https://www.example.com/", "a=1; Domain=example.com", "https://example.com/", true},
        {"https://www.example.com/", "a=1; Domain=.example.com", "https://img.example.com/", true},
        {"https://www.example.com/", "a=1; Domain=EXAMPLE.com", "https://a.b.example.com/", true},
        {"https://www.example.com/", "a=1; Domain=example.com", "https://notexample.com/", false},
        {"https://www.example.com/", "a=1; Domain=www.example.com", "https://x.www.example.com/", true},
        {"https://www.example.com/", "a=1; Domain=", "https://x.www.example.com/", false},
        // a domain the host does not lie in
        {"https://www.example.com/", "a=1; Domain=other.com", "https://other.com/", false},
        {"https://www.example.com/", "a=1; Domain=other.com", "https://www.example.com/", false},
        {"https://www.example.com/", "a=1; Domain=sub.www.example.com", "https://sub.www.example.com/",
         false},
        {"https://www.example.com/", "a=1; Domain=ample.com", "https://www.example.com/", false},
        {"http://127.0.0.1/", "a=1; Domain=0.0.1", "http://127.0.0.1/", false},
        // public suffixes, ICANN's and private ones
        {"https://www.example.com/", "a=1; Domain=com", "https://other.com/", false},
        {"https://www.example.com/", "a=1; Domain=com", "https://www.example.com/", false},
        {"https://www.example.co.uk/", "a=1; Domain=co.uk", "https://www.other.co.uk/", false},
        {"https://me.github.io/", "a=1; Domain=github.io", "https://you.github.io/", false},
        {"https://a.evil.test/", "a=1; Domain=test", "https://b.good.test/", false},
        // a public suffix that is the host itself makes a host-only cookie
        {"https://github.io/", "a=1; Domain=github.io", "https://github.io/", true},
        {"https://github.io/", "a=1; Domain=github.io", "https://me.github.io/", false},
        // paths: the default is the request's folder
        {"https://h.example/a/b/page", "a=1", "https://h.example/a/b", true},
        {"https://h.example/a/b/page", "a=1", "https://h.example/a/b/c/d", true},
        {"https://h.example/a/b/page", "a=1", "https://h.example/a/bc", false},
        {"https://h.example/a/b/page", "a=1", "https://h.example/a", false},
        {"https://h.example/page", "a=1", "https://h.example/elsewhere", true},
        {"https://h.example/a/b/page", "a=1; Path=/x", "https://h.example/x?q=1", true},
        {"https://h.example/a/b/page", "a=1; Path=/x", "https://h.example/x/y", true},
        {"https://h.example/a/b/page", "a=1; Path=/x", "https://h.example/xy", false},
        {"https://h.example/a/b/page", "a=1; Path=/x/", "https://h.example/x", false},
        {"https://h.example/a/b/page", "a=1; Path=x", "https://h.example/a/b/", true},
        {"https://h.example/a/b/page", "a=1; Path=x", "https://h.example/x", false},
        // schemes
        {"http://www.example.com/", "a=1", "https://www.example.com/", true},
        {"https://www.example.com/", "a=1", "http://www.example.com/", true},
        {"https://www.example.com/", "a=1; Secure", "https://www.example.com/", true},
        {"https://www.example.com/", "a=1; secure", "http://www.example.com/", false},
        {"http://www.example.com/", "a=1; Secure", "https://www.example.com/", false},
        {"http://www.example.com/", "__Secure-a=1", "http://www.example.com/", false},
        {"https://www.example.com/", "__Host-a=1; Secure; Path=/", "https://www.example.com/", true},
        {"https://www.example.com/", "__Host-a=1; Secure; Path=/; Domain=example.com", "https://example.com/",
         false},
    };
    // A fresh store for each case, sharing only the fixture's clock, so a cookie from an earlier
    // case can never make a header non-empty.
    for (const RoutingCase& c : cases) {
        CookieStore store([this] { return now_; });
        store.TakeSetCookies(c.setFrom, {c.setCookie});
        std::string header = store.CookieHeaderFor(c.requestTo);
        // Only whether a header exists is checked; the streamed text names the failing case.
        EXPECT_EQ(!header.empty(), c.sent)
            << header << " | " << c.setFrom << " | " << c.setCookie << " | " << c.requestTo;
    }
}

// Over http, a name already held as a Secure cookie is refused, while the other cookie in that
// same answer is still stored. Both have path /, and the secure one was created first, so it is
// listed first.
TEST_F(CookieStoreTest, AnAnswerOverHttpCannotReplaceASecureCookie) {
    store_.TakeSetCookies("https://www.example.com/", {"id=secret; Secure"});
    store_.TakeSetCookies("http://www.example.com/", {"id=planted", "other=1"});
    EXPECT_EQ(store_.CookieHeaderFor("https://www.example.com/"), "id=secret; other=1");
}

// The Set-Cookie values arrive in one answer in the order given; sent is the exact Cookie header
// expected afterwards, empty when nothing should remain.
struct ExpiryCase {
    const char* name;
    std::vector<std::string> setCookies;  // from https://www.example.com/, in order
    std::string sent;
};

// A readable Max-Age decides the expiry whatever Expires says. Zero, a negative value or an
// Expires already past removes the matching cookie and stores nothing. An unreadable attribute is
// dropped but its cookie is kept as a session cookie. A removal must match the name, domain and
// path, so a removal for /x leaves the / cookie, and a host-only removal leaves a cookie of the
// wider domain.
TEST_F(CookieStoreTest, MaxAgeWinsOverExpiresAndAPastExpiryRemoves) {
    const ExpiryCase cases[] = {
        {"session cookie", {"a=1"}, "a=1"},
        {"Max-Age=0 removes", {"a=1", "a=2; Max-Age=0"}, ""},
        {"negative Max-Age removes", {"a=1", "a=2; Max-Age=-5"}, ""},
        {"past Expires removes", {"a=1", "a=; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}, ""},
        {"future Expires keeps", {"a=1; Expires=Wed, 01 Jan 2031 00:00:00 GMT"}, "a=1"},
        {"Max-Age over a past Expires", {"a=1; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Max-Age=60"}, "a=1"},
        {"Max-Age=0 over a future Expires",
         {"a=1", "a=1; Max-Age=0; Expires=Wed, 01 Jan 2031 00:00:00 GMT"},
         ""},
        {"unreadable Max-Age left out", {"a=1", "a=2; Max-Age=soon"}, "a=2"},
        {"unreadable Expires left out", {"a=1", "a=2; Expires=never"}, "a=2"},
        {"removal only of its own path", {"a=1; Path=/", "a=2; Path=/x", "a=; Path=/x; Max-Age=0"}, "a=1"},
        {"removal of another domain's cookie does nothing",
         {"a=1; Domain=example.com", "a=; Max-Age=0"},
         "a=1"},
    };
    for (const ExpiryCase& c : cases) {
        CookieStore store([this] { return now_; });
        // Set from /x/page, so a cookie without a Path gets /x and reaches /x/y; one with Path=/
        // reaches it too.
        store.TakeSetCookies("https://www.example.com/x/page", c.setCookies);
        EXPECT_EQ(store.CookieHeaderFor("https://www.example.com/x/y"), c.sent) << c.name;
    }
}

// Max-Age counts from the store's clock when the answer is taken: 60 seconds is past after the
// clock moves 61, and 3600 is past once the clock has moved 61 plus 3600 seconds.
TEST_F(CookieStoreTest, ACookieIsGoneOnceItsTimeHasPassed) {
    store_.TakeSetCookies("https://www.example.com/",
                          {"short=1; Max-Age=60", "BAIDUID=2; Max-Age=3600", "s=3"});
    // Holds needs the whole name and a URL the cookie applies to, so another host fails and so
    // does a name that is only a prefix.
    EXPECT_TRUE(store_.Holds("BAIDUID", "https://www.example.com/"));
    EXPECT_FALSE(store_.Holds("BAIDUID", "https://www.other.com/"));
    EXPECT_FALSE(store_.Holds("BAIDU", "https://www.example.com/"));
    now_ += 61s;
    // short is past its 60 seconds, while s has no expiry and stays.
    EXPECT_EQ(store_.CookieHeaderFor("https://www.example.com/"), "BAIDUID=2; s=3");
    now_ += 1h;
    EXPECT_FALSE(store_.Holds("BAIDUID", "https://www.example.com/"));
    EXPECT_EQ(store_.CookieHeaderFor("https://www.example.com/"), "s=3");
}

// Each value is judged on its own. Control bytes, DEL, a tab inside a value, CR or LF anywhere
// (attributes included), an empty name, a missing equals sign, and names holding a colon and blank
// or parentheses each refuse only that cookie. Blanks around the name, value and attribute parts
// are trimmed, so " ok = 2 ; Path = / " stores ok=2 at path /.
TEST_F(CookieStoreTest, ABadCookieIsIgnoredWhileTheRestOfTheAnswerCounts) {
    store_.TakeSetCookies("https://www.example.com/", {
                                                          "a=1",
                                                          "Host: evil.test=x",
                                                          "Host: evil.test",
                                                          "b=1\r\nHost: evil.test",
                                                          "c=va\x01lue",
                                                          "d\x7F=1",
                                                          "e=in\tside",
                                                          "=nameless",
                                                          "noequals",
                                                          "f=1; Path=/\r\nX: y",
                                                          "g(h)=1",
                                                          " ok = 2 ; Path = / ",
                                                      });
    EXPECT_EQ(store_.CookieHeaderFor("https://www.example.com/"), "a=1; ok=2");
    // Answers after the refusals are still taken; later has the same path as the others and is
    // newer, so it comes last.
    store_.TakeSetCookies("https://www.example.com/", {"later=3"});
    EXPECT_EQ(store_.CookieHeaderFor("https://www.example.com/"), "a=1; ok=2; later=3");
}

// Longer paths come first, then earlier creation. Replacing first=1 with first=5 keeps the old
// creation time, so first still comes before second even though its new value arrived in the later
// answer. All four cookies reach /a/b/c because /, /a and /a/b are its prefixes at slash
// boundaries.
TEST_F(CookieStoreTest, LongerPathsGoFirstThenEarlierCreation) {
    store_.TakeSetCookies("https://www.example.com/", {"first=1", "deep=2; Path=/a/b", "mid=3; Path=/a"});
    store_.TakeSetCookies("https://www.example.com/", {"second=4", "first=5"});
    EXPECT_EQ(store_.CookieHeaderFor("https://www.example.com/a/b/c"), "deep=2; mid=3; first=5; second=4");
}

// The limit counts name and value bytes together. n plus kMostCookieBytes - 1 value bytes is
// exactly kMostCookieBytes and is kept; big (3 bytes) plus kMostCookieBytes - 2 is one byte over
// and is refused.
TEST_F(CookieStoreTest, ACookieOverFourKilobytesIsRefused) {
    std::string name = "n";
    store_.TakeSetCookies("https://www.example.com/",
                          {name + "=" + std::string(web::kMostCookieBytes - 1, 'v'),
                           "big=" + std::string(web::kMostCookieBytes - 2, 'v')});
    std::vector<web::StoredCookie> held = store_.Cookies();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].Name, "n");
}

// Fill the site to its limit, giving each cookie its own path so that none replaces another.
TEST_F(CookieStoreTest, ADomainKeepsFiftyCookiesTheLeastRecentlyUsedGoingFirst) {
    for (std::size_t i = 0; i < web::kMostCookiesPerDomain; ++i) {
        store_.TakeSetCookies("https://www.example.com/",
                              {"c" + std::to_string(i) + "=1; Path=/p" + std::to_string(i)});
    }
    // c0 is sent, so c1 is now the least recently used.
    EXPECT_EQ(store_.CookieHeaderFor("https://www.example.com/p0"), "c0=1");
    // Another host of the same site counts in the same family.
    store_.TakeSetCookies("https://img.example.com/", {"extra=1"});
    // extra puts the family one over its limit, so the least recently used cookie, c1, is evicted.
    // Cookies() keeps creation order, so c0 stays first, c2 is second and the newest is last.
    std::vector<web::StoredCookie> held = store_.Cookies();
    ASSERT_EQ(held.size(), web::kMostCookiesPerDomain);
    EXPECT_EQ(held.front().Name, "c0");
    EXPECT_EQ(held[1].Name, "c2");
    EXPECT_EQ(held.back().Name, "extra");
    // Other sites keep their own.
    store_.TakeSetCookies("https://www.other.com/", {"o=1"});
    EXPECT_EQ(store_.Cookies().size(), web::kMostCookiesPerDomain + 1);
}

TEST_F(CookieStoreTest, TheStoreKeepsThreeThousandCookiesTheLeastRecentlyUsedGoingFirst) {
    // Enough sites to fill the whole store with each one at its own limit; the assertion below
    // confirms the division leaves nothing over.
    const std::size_t sites = web::kMostCookies / web::kMostCookiesPerDomain;
    for (std::size_t site = 0; site < sites; ++site) {
        std::string url = "https://s" + std::to_string(site) + ".example/";
        for (std::size_t i = 0; i < web::kMostCookiesPerDomain; ++i) {
            // One cookie per answer, so within each site both creation and last use follow the
            // loop order.
            store_.TakeSetCookies(url, {"c" + std::to_string(i) + "=1"});
        }
    }
    ASSERT_EQ(store_.Cookies().size(), web::kMostCookies);
    // Every cookie of the first site is used, so the second site's oldest goes first.
    EXPECT_FALSE(store_.CookieHeaderFor("https://s0.example/").empty());
    // Two new cookies put the store two over its limit. Every s0 cookie was just used, so the two
    // least recently used are s1's c0 and c1.
    store_.TakeSetCookies("https://new.example/", {"n=1", "m=1"});
    std::vector<web::StoredCookie> held = store_.Cookies();
    ASSERT_EQ(held.size(), web::kMostCookies);
    // Held cookies stay in creation order: s0's whole block first, then s1's starting at c2.
    EXPECT_EQ(held[0].Domain, "s0.example");
    EXPECT_EQ(held[web::kMostCookiesPerDomain].Domain, "s1.example");
    EXPECT_EQ(held[web::kMostCookiesPerDomain].Name, "c2");
    // The cookies that triggered the eviction are themselves kept.
    EXPECT_EQ(store_.CookieHeaderFor("https://new.example/"), "n=1; m=1");
}

// Changed tells whether the stored set differs from what was last marked saved.
TEST_F(CookieStoreTest, ChangedSaysWhenThereIsSomethingToSave) {
    EXPECT_FALSE(store_.Changed());
    store_.TakeSetCookies("https://www.example.com/", {"a=1; Max-Age=100"});
    EXPECT_TRUE(store_.Changed());
    store_.MarkSaved();
    // Sending cookies does not count as a change. Neither do refused cookies: a control byte in a
    // name, or a Domain that is a public suffix.
    store_.CookieHeaderFor("https://www.example.com/");
    store_.TakeSetCookies("https://www.example.com/", {"bad\x01=1", "a=2; Domain=com"});
    EXPECT_FALSE(store_.Changed());
    // Replacing a's value does count.
    store_.TakeSetCookies("https://www.example.com/", {"a=2; Max-Age=100"});
    EXPECT_TRUE(store_.Changed());
    store_.MarkSaved();
    // Clearing after a save is a change that still needs saving, and afterwards nothing is sent.
    store_.Clear();
    EXPECT_TRUE(store_.Changed());
    EXPECT_EQ(store_.CookieHeaderFor("https://www.example.com/"), "");
}

// Restore puts each stored cookie through the same checks a Set-Cookie would meet. An expiry
// already past, a public-suffix Domain, a host-only domain with a leading dot and a name holding a
// colon and blank are each dropped, so only the first restored cookie remains.
TEST_F(CookieStoreTest, RestoredCookiesFollowTheSameRules) {
    web::StoredCookie kept{.Name = "BAIDUID",
                           .Value = "X:FG=1",
                           .Domain = "baidu.com",
                           .Path = "/",
                           .HostOnly = false,
                           .Persistent = true,
                           .Expiry = now_ + 24h};
    store_.Restore(kept);
    web::StoredCookie expired = kept;
    expired.Name = "old";
    expired.Expiry = now_ - 1s;
    store_.Restore(expired);
    web::StoredCookie suffix = kept;
    suffix.Name = "wide";
    suffix.Domain = "com";
    store_.Restore(suffix);
    // A domain that would not read back from the cookie file as it was written.
    web::StoredCookie dotted = kept;
    dotted.Name = "dotted";
    dotted.Domain = ".www.baidu.com";
    dotted.HostOnly = true;
    store_.Restore(dotted);
    web::StoredCookie header = kept;
    header.Name = "Host: evil.test";
    store_.Restore(header);
    // A cookie of the parent domain that is not host-only reaches the subdomain under /, and the
    // colon inside its value goes out unchanged.
    EXPECT_EQ(store_.CookieHeaderFor("https://www.baidu.com/s?wd=1"), "BAIDUID=X:FG=1");
    EXPECT_TRUE(store_.Holds("BAIDUID", "https://www.baidu.com/"));
}

// moment is empty where the text must be rejected.
struct DateCase {
    const char* text;
    std::optional<sys_seconds> moment;
};

// The forms read are the comma-and-GMT form, the dashed form with a full weekday and a two-digit
// year, the asctime form with a padded day, and a loose form with a lowercase full month and a
// one-digit hour. Two-digit years split: 94 goes into the 1900s and 69 into the 2000s. A day past
// the month's end, a year too early, hour 24, a missing time, a missing month and empty text are
// refused. The epoch reads as zero seconds, not as no value.
TEST(CookieDate, TheFormsServersWriteAreRead) {
    const sys_seconds nov1994 = sys_days{1994y / 11 / 6} + 8h + 49min + 37s;
    const DateCase cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", nov1994},
        {"Sunday, 06-Nov-94 08:49:37 GMT", nov1994},
        {"Sun Nov  6 08:49:37 1994", nov1994},
        {"6 november 1994 8:49:37", nov1994},
        {"Thu, 01 Jan 1970 00:00:00 GMT", sys_seconds{}},
        {"Mon, 01 Jan 69 00:00:00 GMT", sys_days{2069y / 1 / 1}},
        {"Wed, 31 Feb 2024 00:00:00 GMT", std::nullopt},
        {"Wed, 01 Jan 1600 00:00:00 GMT", std::nullopt},
        {"Wed, 01 Jan 2024 24:00:00 GMT", std::nullopt},
        {"Wed, 01 Jan 2024", std::nullopt},
        {"01 2024 00:00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(web::ParseCookieDate(c.text), c.moment) << c.text;
    }
}

}  // namespace
