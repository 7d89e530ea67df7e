// The session's cookies on the wire of the loopback service: a cookie a browser would refuse, set by
// one answer, neither reaches a later request's head nor breaks the requests that follow.
#include <gtest/gtest.h>

#include "search/harvest_page.h"
#include "search/search_run.h"
#include "search/service_session.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"

namespace search {
namespace {

using testsupport::FakeResult;
using testsupport::FakeSearchService;
using testsupport::Reply;

TEST(ServiceCookies, ARefusedCookieLeavesTheRestOfTheSessionGoingOn) {
    // Zeroed before the harvest so the page's results are counted from nothing.
    RunResultCount = 0;
    FakeSearchService service;
    service.SetResults([](int page) {
        return std::vector<FakeResult>{{"r", FakeSearchService::RedirectLink("p" + std::to_string(page))}};
    });
    // The redirect for p1 carries three Set-Cookie headers: one with a control byte inside its
    // value, one whose name holds a colon and space shaped like a header line, and one plain
    // cookie. Only the plain one is expected on later requests.
    Reply reply = testsupport::RedirectReply(FakeSearchService::Target("p1"));
    reply.Headers.insert(reply.Headers.end(), {{"Set-Cookie", "CTL=va\x01lue; path=/"},
                                               {"Set-Cookie", "Host: evil.test=1; path=/"},
                                               {"Set-Cookie", "GOOD=1; path=/"}});
    service.SetLinkReply("p1", reply);
    ServiceSession session;
    testsupport::FakeWindow window;
    // Page 1 follows the p1 redirect and takes its cookies, then page 2's link request shows what
    // the store kept. The service gives one result a page, so two rows come back.
    ASSERT_EQ(HarvestPage(window, session, 1, "kw", {}, ""), PageOutcome::Harvested);
    ASSERT_EQ(HarvestPage(window, session, 2, "kw", {}, ""), PageOutcome::Harvested);
    EXPECT_EQ(window.RowCount(), 2);
    const auto requests = service.Requests();
    ASSERT_FALSE(requests.empty());
    const auto& last = requests.back();
    EXPECT_EQ(last.Target, "/link?url=p2");
    // No header line of the last request may hold the refused cookies' text, so neither the extra
    // line nor the control byte reached the wire.
    for (const std::string& line : last.HeaderLines) {
        EXPECT_EQ(line.find("evil"), std::string::npos) << line;
        EXPECT_EQ(line.find('\x01'), std::string::npos) << line;
    }
    const std::string cookie = last.Header("Cookie");
    // GOOD must be sent alongside the BAIDUID cookie the session held before, showing the refused
    // cookies dropped nothing else.
    EXPECT_NE(cookie.find("GOOD=1"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("BAIDUID="), std::string::npos) << cookie;
}

}  // namespace
}  // namespace search
