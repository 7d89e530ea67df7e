// WebRequest against loopback servers: the page and the outputs filled from the response. Redirects
// followed, a broken body, the status text, the event processing between steps, very large and
// wrongly announced bodies, and the same page whether or not the caller asks for the outputs or the
// body's bytes.
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/loopback_server.h"
#include "tests/support/peer_process.h"
#include "tests/support/web_request_fixtures.h"

namespace {

using namespace testsupport;
using namespace web;

// /start answers 302 to /middle, which answers 301 with the relative "final?x=1", resolved against
// /middle into /final?x=1. The outputs describe only the last answer. The final request carries
// the same default lines as a first request.
TEST(WebRequest, FollowsARedirectToTheFinalPage) {
    LoopbackServer server([](const RecordedRequest& request) {
        if (request.Target == "/start") {
            Reply reply = Page("moved", {{"Location", "/middle"}});
            reply.Status = 302;
            reply.Reason = "Found";
            return reply;
        }
        if (request.Target == "/middle") {
            Reply reply = Page("", {{"Location", "final?x=1"}});
            reply.Status = 301;
            reply.Reason = "Moved Permanently";
            return reply;
        }
        return Page("final page", {{"X-Final", "yes"}});
    });
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/start", {}, &out), "final page");
    EXPECT_EQ(out.StatusText, "200 OK");
    // Content-Length 10 is the length of "final page". Each header line ends in CRLF, without the
    // closing blank line.
    EXPECT_EQ(out.ResponseHeaders, "HTTP/1.1 200 OK\r\nX-Final: yes\r\nContent-Length: 10\r\n");
    EXPECT_EQ(out.RedirectLocation, "");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].Target, "/final?x=1");
    EXPECT_EQ(AfterHost(requests[2]), kDefaultLines);
    // VisitedUrls lists every address requested, in order, each one resolved to a full URL.
    EXPECT_EQ(out.VisitedUrls,
              (std::vector<std::string>{server.BaseUrl() + "/start", server.BaseUrl() + "/middle",
                                        server.BaseUrl() + "/final?x=1"}));
}

// Each case fills VisitedUrls with "left" beforehand. With NoRedirect only the first address
// appears, and when no server answers the list is left untouched.
TEST(WebRequest, ReportsTheAddressesItWentTo) {
    LoopbackServer server([](const RecordedRequest& request) {
        Reply reply = Page("", {{"Location", "/elsewhere"}});
        reply.Status = request.Target == "/start" ? 302 : 200;
        return reply;
    });
    struct Case {
        std::string url;
        bool noRedirect;
        std::vector<std::string> visited;
    } cases[] = {
        {server.BaseUrl() + "/start", false, {server.BaseUrl() + "/start", server.BaseUrl() + "/elsewhere"}},
        {server.BaseUrl() + "/start", true, {server.BaseUrl() + "/start"}},
        // Nothing reached a server: the list stays as the caller left it.
        {"http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/", false, {"left"}},
    };
    for (const Case& c : cases) {
        WebRequestOptions options;
        options.NoRedirect = c.noRedirect;
        WebRequestOutputs out;
        out.VisitedUrls = {"left"};
        WebRequest(c.url, options, &out);
        EXPECT_EQ(out.VisitedUrls, c.visited) << c.url;
    }
}

TEST(WebRequest, KeepsThePartReadBeforeABrokenBody) {
    Reply reply = Page("partial text of a page");
    // The server cuts the connection after 7 of the 22 body bytes, so only "partial" arrives.
    reply.Mode = ReplyMode::CutMidBody;
    reply.CutAfter = 7;
    LoopbackServer server([reply](const RecordedRequest&) { return reply; });
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl(), {}, &out), "partial");
    EXPECT_EQ(out.ResponseBytes, "partial");
    // The headers were read, so their status text replaces the read error.
    EXPECT_EQ(out.StatusText, "200 OK");
    EXPECT_EQ(out.ResponseHeaders, "HTTP/1.1 200 OK\r\nContent-Length: 22\r\n");
}

TEST(WebRequest, TakesTheStatusTextFromTheStatusLine) {
    LoopbackServer server([](const RecordedRequest& request) {
        Reply reply = Page("body of " + request.Target);
        if (request.Target == "/missing") {
            reply.Status = 404;
            reply.Reason = "Not Found";
        } else if (request.Target == "/short") {
            // A status line with no reason phrase makes the status text just "200".
            reply.RawHead = "HTTP/1.1 200\r\nContent-Length: 12\r\n\r\n";
        }
        return reply;
    });
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/missing", {}, &out), "body of /missing");
    EXPECT_EQ(out.StatusText, "404 Not Found");
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/ok", {}, &out), "body of /ok");
    EXPECT_EQ(out.StatusText, "200 OK");
    WebRequest(server.BaseUrl() + "/short", {}, &out);
    EXPECT_EQ(out.StatusText, "200");
}

TEST(WebRequest, ProcessesEventsAfterEachHeaderLineTheCharsetStepAndTheEnd) {
    LoopbackServer server([](const RecordedRequest&) { return Page("page", {{"A", "1"}, {"B", "2"}}); });
    int events = 0;
    // The event callback runs even when no outputs are asked for.
    WebRequest(server.BaseUrl(), {}, nullptr, [&events] { ++events; });
    // Status line, A, B, Content-Length; the charset step; the end.
    EXPECT_EQ(events, 4 + 1 + 1);
}

TEST(WebRequest, ReadsABodyOfFiftyMegabytes) {
    // 50 × 1024 × 1024 is 52428800 bytes.
    const std::string big(50 * 1024 * 1024, 'a');
    LoopbackServer server([&big](const RecordedRequest&) { return Page(big); });
    WebRequestOutputs out;
    std::string text = WebRequest(server.BaseUrl(), {}, &out);
    EXPECT_EQ(text.size(), big.size());
    // A plain comparison is used because EXPECT_EQ would print both 50 MB strings on failure.
    EXPECT_TRUE(text == big);
}

TEST(WebRequest, ReturnsTheSamePageWhetherOrNotTheCallerReadsTheOutputs) {
    // The bodies are a plain page, an 8-byte body with an embedded NUL, two pages declaring
    // different charsets, and an empty one. The number in the URL's path picks the body.
    const std::string bodies[] = {
        "plain page",
        std::string("cut\0here", 8),
        "<meta charset=utf-8>" + std::string("中文"),
        "<meta charset=gbk>" + Text("中文"),
        "",
    };
    LoopbackServer server([&bodies](const RecordedRequest& request) {
        return Page(bodies[std::stoi(request.Target.substr(1))]);
    });
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        SCOPED_TRACE(i);
        const std::string url = server.BaseUrl() + "/" + std::to_string(i);
        WebRequestOutputs out;
        std::string withOutputs = WebRequest(url, {}, &out);
        // A call without outputs must return the same page as one with them.
        EXPECT_EQ(WebRequest(url), withOutputs);
        EXPECT_EQ(out.ResponseBytes, bodies[i]);
        // A caller who does not read the body's bytes gets the same page and every other output.
        WebRequestOutputs withoutBytes;
        // A caller who turns WantsResponseBytes off keeps its preset ResponseBytes, yet still gets
        // the same page, status and headers.
        withoutBytes.WantsResponseBytes = false;
        withoutBytes.ResponseBytes = "untouched";
        EXPECT_EQ(WebRequest(url, {}, &withoutBytes), withOutputs);
        EXPECT_EQ(withoutBytes.ResponseBytes, "untouched");
        EXPECT_EQ(withoutBytes.StatusText, "200 OK");
        EXPECT_EQ(withoutBytes.ResponseHeaders, out.ResponseHeaders);
    }
}

// The announced lengths are 99999999999, 2^63−1 and 2^64−1. The server sends 8 bytes and then
// cuts, so the result must be those 8 bytes with "200 OK", as for any broken body, without
// reserving memory for the announced size.
TEST(WebRequest, AnAnnouncedLengthFarBeyondTheBodyIsNotTrustedWithMemory) {
    for (const std::string length : {"99999999999", "9223372036854775807", "18446744073709551615"}) {
        SCOPED_TRACE(length);
        Reply reply = Page("abcdefgh");
        reply.RawHead = "HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n\r\n";
        reply.Mode = ReplyMode::CutMidBody;
        reply.CutAfter = 8;
        LoopbackServer server([&reply](const RecordedRequest&) { return reply; });
        WebRequestOptions options;
        // Five seconds bound the wait if the cut is not seen at once.
        options.TimeoutSeconds = 5;
        WebRequestOutputs out;
        std::string page = WebRequest(server.BaseUrl(), options, &out);
        // The bytes that came before the break, as for any broken body.
        EXPECT_EQ(page, "abcdefgh");
        EXPECT_EQ(out.ResponseBytes, "abcdefgh");
        EXPECT_EQ(out.StatusText, "200 OK");
    }
}

}  // namespace
