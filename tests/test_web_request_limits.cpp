// WebRequest against loopback servers: the limits a request keeps when the caller sets none. Each
// phase waits 30 seconds, read from the time-outs the session is given rather than by waiting; the
// whole request ends after its limit (shortened here) as one the server did not answer; a caller can
// give a waiting request up; and a redirect is followed from https to https only, never down to
// plain http.
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>

#include "platform/http_request_limit.h"
#include "platform/http_timeouts_record.h"
#include "tests/support/loopback_server.h"
#include "tests/support/web_request_fixtures.h"

namespace {

using namespace testsupport;
using namespace web;
using namespace std::chrono_literals;

Reply Redirect(const std::string& location) {
    Reply reply = Page("<meta charset=utf-8>moved", {{"Location", location}});
    reply.Status = 302;
    reply.Reason = "Found";
    return reply;
}

TEST(WebRequest, EachPhaseWaitsThirtySecondsUnlessTheCallerSetsAnotherLimit) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    struct Case {
        int seconds;
        int milliseconds;
    } cases[] = {{0, 30000}, {-1, 30000}, {INT_MIN, 30000}, {1, 1000}, {7, 7000}, {INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const platform::http::testing::ScopedTimeoutsRecord record;
        WebRequestOptions options;
        options.TimeoutSeconds = c.seconds;
        EXPECT_EQ(WebRequest(server.BaseUrl(), options), "ok");
        const auto given = record.Given();
        ASSERT_EQ(given.size(), 1u);
        EXPECT_EQ(given[0].ResolveMs, c.milliseconds);
        EXPECT_EQ(given[0].ConnectMs, c.milliseconds);
        EXPECT_EQ(given[0].SendMs, c.milliseconds);
        EXPECT_EQ(given[0].ReceiveMs, c.milliseconds);
    }
}

// A secure page does not hand the user over to a plain one: the 302 is the answer, and the plain
// server never hears of the request.
TEST(WebRequest, AnHttpsAnswerNeverLeadsDownToPlainHttp) {
    LoopbackServer plain([](const RecordedRequest&) { return Page("plain page"); });
    LoopbackServer secure(
        [&plain](const RecordedRequest& request) {
            if (request.Target == "/down") {
                return Redirect(plain.BaseUrl() + "/landing");
            }
            if (request.Target == "/across") {
                return Redirect("/landing");
            }
            return Page("secure page");
        },
        LoopbackServer::Tls::On);
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(secure.BaseUrl() + "/down", {}, &out), "<meta charset=utf-8>moved");
    EXPECT_EQ(out.StatusText, "302 Found");
    EXPECT_EQ(out.RedirectLocation, plain.BaseUrl() + "/landing");
    EXPECT_TRUE(plain.Requests().empty());
    // From https to https the redirect is followed as ever.
    EXPECT_EQ(WebRequest(secure.BaseUrl() + "/across", {}, &out), "secure page");
    EXPECT_EQ(out.StatusText, "200 OK");
    EXPECT_EQ(secure.Requests().size(), 3u);
}

// A byte every 10 ms: the answer would take 20 s.
TEST(WebRequest, ARequestNotDoneWithinItsWholeLimitReportsThatTheServerDidNotAnswer) {
    const platform::http::testing::ScopedWholeRequestLimit limit(300ms);
    const Reply slow = Trickled(Page(std::string(2000, 'x')), {1, 10ms});
    LoopbackServer server([&slow](const RecordedRequest& request) {
        return request.Target == "/hop" ? Redirect("/slow") : slow;
    });
    for (const char* target : {"/slow", "/hop"}) {
        SCOPED_TRACE(target);
        WebRequestOutputs out;
        int events = 0;
        EXPECT_EQ(WebRequest(server.BaseUrl() + target, {}, &out, [&events] { ++events; }), "");
        EXPECT_EQ(out.StatusText, Text("712 服务器未响应!"));
        EXPECT_FALSE(out.Abandoned);
        EXPECT_EQ(events, 1);  // the end step
    }
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_LT(server.BytesSent(), WireBytes(slow).size());
}

TEST(WebRequest, ARequestItsCallerGivesUpEndsAtOnceWithoutAMessage) {
    const Reply slow = Trickled(Page(std::string(2000, 'x')), {1, 10ms});
    LoopbackServer server(
        [&slow](const RecordedRequest& request) { return request.Target == "/slow" ? slow : Page("quick"); });
    WebRequestOutputs out;
    out.StatusText = "stale";
    out.ResponseHeaders = "stale";
    int events = 0;
    int turns = 0;
    EXPECT_EQ(
        WebRequest(
            server.BaseUrl() + "/slow", {}, &out, [&events] { ++events; }, [&turns] { return ++turns < 2; }),
        "");
    EXPECT_TRUE(out.Abandoned);
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(out.StatusText, "");
    EXPECT_EQ(out.ResponseHeaders, "stale");
    EXPECT_EQ(events, 0);
    EXPECT_LT(server.BytesSent(), WireBytes(slow).size());
    // The next call with the same outputs starts afresh.
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/quick", {}, &out), "quick");
    EXPECT_FALSE(out.Abandoned);
}

}  // namespace
