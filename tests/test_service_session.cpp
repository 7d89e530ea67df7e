// What the session keeps: when the home page is due, what a verification drops, and pauses drawn
// from the range.
#include "search/service_session.h"

#include <gtest/gtest.h>

namespace search {
namespace {

using search::PauseRange;
using search::ServiceSession;

// HomePageVisited clears the due flag, and VerificationMet sets it again and empties the cookie
// store, so no Cookie header is left for the site.
TEST(ServiceSession, TheHomePageIsDueAtFirstAndAfterAVerificationWhichDropsTheCookies) {
    ServiceSession session;
    EXPECT_TRUE(session.HomeVisitDue());
    session.HomePageVisited();
    EXPECT_FALSE(session.HomeVisitDue());
    session.CookieStore().TakeSetCookies("https://www.baidu.com/", {"A=1"});
    session.VerificationMet();
    EXPECT_TRUE(session.HomeVisitDue());
    EXPECT_EQ(session.CookieStore().CookieHeaderFor("https://www.baidu.com/"), "");
}

// Holding the visitor cookie for the site is enough to make no visit due, without HomePageVisited
// being called; a verification still makes one due.
TEST(ServiceSession, WhileTheVisitorCookieIsHeldNoHomeVisitIsDue) {
    ServiceSession session;
    session.CookieStore().TakeSetCookies("https://www.baidu.com/",
                                         {"BAIDUID=X:FG=1; Max-Age=3600; Path=/; Domain=.baidu.com"});
    EXPECT_FALSE(session.HomeVisitDue());
    session.VerificationMet();
    EXPECT_TRUE(session.HomeVisitDue());
}

// A BAIDUID taken from another site does not count as the visitor cookie.
TEST(ServiceSession, AVisitorCookieOfAnotherSiteLeavesTheHomeVisitDue) {
    ServiceSession session;
    session.CookieStore().TakeSetCookies("https://evil.test/", {"BAIDUID=planted; Max-Age=3600"});
    EXPECT_TRUE(session.HomeVisitDue());
}

TEST(ServiceSession, PausesAreDrawnFromTheWholeRange) {
    // The session is built with 7 and starts with kDefaultPause as its range.
    ServiceSession session(7);
    EXPECT_EQ(session.Pause(), search::kDefaultPause);
    int shortest = 1 << 30;
    int longest = 0;
    for (int i = 0; i < 2000; ++i) {
        const int pause = session.NextPauseMilliseconds();
        shortest = std::min(shortest, pause);
        longest = std::max(longest, pause);
    }
    // Over 2000 draws, the extremes must land within 100 ms of 1000 and of 3000, so draws cover
    // the whole range, not just its middle.
    EXPECT_GE(shortest, 1000);
    EXPECT_LT(shortest, 1100);
    EXPECT_LE(longest, 3000);
    EXPECT_GT(longest, 2900);
    // A range whose minimum equals its maximum yields exactly that value, zero included.
    for (PauseRange fixed : {PauseRange{0, 0}, PauseRange{2500, 2500}}) {
        session.SetPause(fixed);
        EXPECT_EQ(session.NextPauseMilliseconds(), fixed.MinMilliseconds);
    }
}

}  // namespace

}  // namespace search
