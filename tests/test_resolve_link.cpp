// The link resolver against the loopback search service: redirect links that answer with further
// redirect links, over http and https, the session's cookies going out and coming back, page answers
// read no further than their start, and a resolution given up while it waits.
#include "search/resolve_link.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/http_request_limit.h"
#include "search/scripted_redirect.h"
#include "tests/support/fake_search_service.h"

namespace search {
namespace {

using testsupport::FakeSearchService;
using testsupport::Reply;
using testsupport::ReplyMode;

Reply RedirectTo(std::string location, std::vector<std::pair<std::string, std::string>> more = {}) {
    Reply reply = testsupport::RedirectReply(std::move(location));
    reply.Headers.insert(reply.Headers.end(), more.begin(), more.end());
    return reply;
}

std::string SecureLink(const std::string& id) {
    return "https://www.baidu.com/link?url=" + id;
}

// A link whose answer trickles in a byte at a time, never still long enough to stall, ends at the
// link limit with no target, although its scripted redirect would have come a few seconds later and
// well within the limit pages have: ten such links cost a page seconds, not minutes.
TEST(ResolveLink, AnAnswerTricklingPastTheLinkLimitGivesNoTarget) {
    using namespace std::chrono_literals;
    constexpr testsupport::TricklePace kByteAt50ms{1, 50ms};
    constexpr auto kTargetAfter = kLinkRequestLimit + 5s;
    static_assert(kTargetAfter < platform::http::kWholeRequestLimit);
    Reply reply;
    reply.Body = std::string(static_cast<std::size_t>(kTargetAfter / kByteAt50ms.Interval), ' ') +
                 "<script>location.replace(\"https://target.example/\")</script>";
    FakeSearchService service;
    service.SetLinkReply("slow", testsupport::Trickled(reply, kByteAt50ms));
    search::ServiceSession session;
    EXPECT_EQ(ResolveLink(FakeSearchService::RedirectLink("slow"), session), "");
    EXPECT_EQ(service.LinkRequestCount(), 1);
}

TEST(ResolveLink, FollowsRedirectLinksOfTheServiceUpToThreeAfterTheFirst) {
    FakeSearchService service;
    Reply closed;
    closed.Mode = ReplyMode::CloseAtOnce;
    Reply script;
    script.Body = "<script>location.replace(\"https:\\/\\/script.example\\/p\")</script>";
    // Each chain: the replies of its links after the first, by id; the first is "<name>0".
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, Reply>> replies;
        std::string result;
        int requests;
    } cases[] = {
        {"direct", {}, FakeSearchService::Target("direct0"), 1},
        {"https", {{"https0", RedirectTo(SecureLink("https1"))}}, FakeSearchService::Target("https1"), 2},
        {"three",
         {{"three0", RedirectTo(SecureLink("three1"))},
          {"three1", RedirectTo(FakeSearchService::RedirectLink("three2"))},
          {"three2", RedirectTo(SecureLink("three3"))}},
         FakeSearchService::Target("three3"),
         4},
        {"four",
         {{"four0", RedirectTo(SecureLink("four1"))},
          {"four1", RedirectTo(SecureLink("four2"))},
          {"four2", RedirectTo(SecureLink("four3"))},
          {"four3", RedirectTo(SecureLink("four4"))}},
         "",
         4},
        // A kept connection closed without an answer may just have been closed while idle: the
        // request is made once more on a new one, which the server closes too.
        {"broken", {{"broken0", RedirectTo(SecureLink("broken1"))}, {"broken1", closed}}, "", 3},
        {"script",
         {{"script0", RedirectTo(SecureLink("script1"))}, {"script1", script}},
         "https://script.example/p",
         2},
        {"elsewhere",
         {{"elsewhere0", RedirectTo("https://www.baidu.com/other?url=x")}},
         "https://www.baidu.com/other?url=x",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [id, reply] : c.replies) {
            service.SetLinkReply(id, reply);
        }
        const int before = service.LinkRequestCount();
        search::ServiceSession session;
        EXPECT_EQ(ResolveLink(FakeSearchService::RedirectLink(c.name + "0"), session), c.result);
        EXPECT_EQ(service.LinkRequestCount() - before, c.requests);
    }
}

TEST(ResolveLink, SendsTheSessionsCookiesAndKeepsTheOnesItIsGiven) {
    FakeSearchService service;
    service.SetLinkReply("a",
                         RedirectTo(SecureLink("b"), {{"Set-Cookie", "B=2; path=/; domain=.baidu.com"}}));
    service.SetLinkReply(
        "b", RedirectTo("https://target.example/",
                        {{"Set-Cookie", "A=deleted; expires=Thu, 01 Jan 1970 00:00:01 GMT; path=/"},
                         {"Set-Cookie", "C=3"}}));
    search::ServiceSession session;
    session.CookieStore().TakeSetCookies("https://www.baidu.com/", {"A=1"});
    EXPECT_EQ(ResolveLink(FakeSearchService::RedirectLink("a"), session), "https://target.example/");
    const auto requests = service.ServiceRequests();
    ASSERT_EQ(requests.size(), 2u);
    // Written http://, asked for over https.
    EXPECT_EQ(requests[0].Scheme, "https");
    EXPECT_EQ(requests[0].Request.Header("Cookie"), "A=1");
    EXPECT_EQ(requests[1].Scheme, "https");
    EXPECT_EQ(requests[1].Request.Target, "/link?url=b");
    EXPECT_EQ(requests[1].Request.Header("Cookie"), "A=1; B=2");
    EXPECT_EQ(session.CookieStore().CookieHeaderFor("https://www.baidu.com/"), "B=2; C=3");
}

TEST(ResolveLink, AsksForTheServicesRedirectLinksOverHttpsOnly) {
    const struct {
        std::string link;
        std::string asked;
    } cases[] = {
        {"http://www.baidu.com/link?url=abc", "https://www.baidu.com/link?url=abc"},
        {"https://www.baidu.com/link?url=abc", "https://www.baidu.com/link?url=abc"},
        {"http://www.baidu.com/other?url=abc", "http://www.baidu.com/other?url=abc"},
        {"http://example.com/link?url=abc", "http://example.com/link?url=abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OverHttps(c.link), c.asked) << c.link;
    }
}

TEST(ResolveLink, TellsRedirectLinksOfTheServiceByTheirAddress) {
    struct Case {
        std::string link;
        bool redirect;  // IsRedirectLink: the page's own links, by the 30-byte prefix
        bool service;   // IsServiceRedirectLink: a link's answer, over http or https
    } cases[] = {
        {"http://www.baidu.com/link?url=abc", true, true},
        {"https://www.baidu.com/link?url=abc", false, true},
        {"http://www.baidu.com/link?url", false, false},
        {"https://www.baidu.com/link?url", false, false},
        {"https://www.baidu.com/s?wd=link?url=", false, false},
        {"HTTPS://www.baidu.com/link?url=abc", false, false},
        {"https://target.example/www.baidu.com/link?url=abc", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRedirectLink(c.link), c.redirect) << c.link;
        EXPECT_EQ(IsServiceRedirectLink(c.link), c.service) << c.link;
    }
}

// Two megabytes, 16 KB every 5 ms: the resolver stops reading once it has the part it scans.
TEST(ResolveLink, ReadsAPageAnswerNoFurtherThanThePartItScans) {
    FakeSearchService service;
    const std::string script = "<script>location.replace(\"https://near.example/\")</script>";
    Reply near;
    near.Body = script + std::string(2 << 20, ' ');
    near = testsupport::Trickled(near, {16384, std::chrono::milliseconds(5)});
    Reply far;
    far.Body = std::string(kScannedPageBytes, ' ') + script;
    service.SetLinkReply("near", near);
    service.SetLinkReply("far", far);
    search::ServiceSession session;
    EXPECT_EQ(ResolveLink(FakeSearchService::RedirectLink("near"), session), "https://near.example/");
    EXPECT_LT(service.BytesSent(), near.Body.size() / 2);
    EXPECT_EQ(ResolveLink(FakeSearchService::RedirectLink("far"), session), "");
}

// The second link of a chain waits for an answer that trickles; the hook gives it up there.
TEST(ResolveLink, ARequestGivenUpEndsTheResolutionWithoutATarget) {
    FakeSearchService service;
    service.SetLinkReply("gone0", RedirectTo(SecureLink("gone1")));
    service.SetLinkReply(
        "gone1", testsupport::Trickled(RedirectTo(SecureLink("gone2")), {1, std::chrono::milliseconds(10)}));
    search::ServiceSession session;
    int turns = 0;
    const std::string target = ResolveLink(FakeSearchService::RedirectLink("gone0"), session, [&] {
        ++turns;
        return service.LinkRequestCount() < 2;
    });
    EXPECT_EQ(target, "");
    EXPECT_GE(turns, 1);
    EXPECT_EQ(service.LinkRequestCount(), 2);
}

}  // namespace

}  // namespace search
