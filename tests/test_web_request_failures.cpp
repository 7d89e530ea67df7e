// WebRequest against loopback servers and closed ports: the failure message of each step, the COM
// nesting left as it was found on every path, and arbitrary bytes as URL, page and headers.
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "platform/com.h"
#include "tests/support/loopback_server.h"
#include "tests/support/peer_process.h"
#include "tests/support/web_request_fixtures.h"

namespace {

using namespace testsupport;
using namespace web;

// Every malformed URL must fail at parsing, with message 701, BadUrl and status 0, and
// ResponseHeaders must keep the value the caller put there. The cases cover port 0, 65536 and
// non-digits, an empty host, an unclosed IPv6 bracket, a leading blank and other schemes.
TEST(WebRequest, RejectsMalformedUrls) {
    const std::string cases[] = {
        "",
        "nourl",
        "ftp://x/",
        "http://",
        "https://",
        "http:/x/",
        "http//x/",
        "http://:80/",
        "http://x:0/",
        "http://x:65536/",
        "http://x:8a/",
        "http://x:/",
        "http://[::1/",
        "http://[]/",
        " http://x/",
        "file:///etc/passwd",
        "\xFF\xFE://x",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        WebRequestOutputs out;
        out.ResponseHeaders = "untouched";
        int events = 0;
        // The callback counts events; a parse failure must still fire it exactly once.
        EXPECT_EQ(WebRequest(url, {}, &out, [&events] { ++events; }), "");
        EXPECT_EQ(out.StatusText, Text("701 解析URL地址失败!"));
        EXPECT_EQ(out.Failure, RequestFailure::BadUrl);
        EXPECT_EQ(out.HttpStatus, 0);
        EXPECT_EQ(out.ResponseHeaders, "untouched");
        EXPECT_EQ(events, 1);  // the end step only
    }
}

// FreeLoopbackPort gives a port expected to have no listener, so the connect fails at the send
// step (711) rather than at receiving.
TEST(WebRequest, ReportsSendFailureForAClosedPort) {
    WebRequestOutputs out;
    WebRequestOptions options;
    options.TimeoutSeconds = 5;
    EXPECT_EQ(WebRequest("http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()) + "/", options,
                         &out),
              "");
    EXPECT_EQ(out.StatusText, Text("711 发送请求失败!"));
    EXPECT_EQ(out.Failure, RequestFailure::Send);
}

// The four cases are no reply, closing at once, a head that is not HTTP, and a head without its
// blank line cut short. All must map to Receive with message 712, status 0 and empty headers. The
// 1-second timeout keeps the silent case short.
TEST(WebRequest, ReportsNoResponseWhenTheServerSaysNothingUsable) {
    Reply silent;
    silent.Mode = ReplyMode::Silent;
    Reply closeAtOnce;
    closeAtOnce.Mode = ReplyMode::CloseAtOnce;
    Reply garbage;
    garbage.RawHead = "\x01\x02garbage\xFF\r\n\r\n";
    Reply truncatedHead;
    truncatedHead.RawHead = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n";
    truncatedHead.Mode = ReplyMode::CutMidBody;
    const std::pair<const char*, Reply> cases[] = {
        {"silent", silent},
        {"close at once", closeAtOnce},
        {"garbage head", garbage},
        {"head cut short", truncatedHead},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        LoopbackServer server([&reply](const RecordedRequest&) { return reply; });
        WebRequestOptions options;
        options.TimeoutSeconds = 1;
        WebRequestOutputs out;
        EXPECT_EQ(WebRequest(server.BaseUrl() + "/", options, &out), "");
        EXPECT_EQ(out.StatusText, Text("712 服务器未响应!"));
        EXPECT_EQ(out.Failure, RequestFailure::Receive);
        EXPECT_EQ(out.HttpStatus, 0);
        EXPECT_EQ(out.ResponseHeaders, "");
    }
}

// There are six paths: a full page, a body cut after 3 of its 10 bytes, a bad URL, a closed port,
// credentials, and unnormalised extra headers without a colon. Each must leave
// platform::com::Depth() where it was found.
TEST(WebRequest, LeavesTheComNestingAsItFoundItOnEveryPath) {
    Reply cut = Page("0123456789");
    cut.Mode = ReplyMode::CutMidBody;
    cut.CutAfter = 3;
    LoopbackServer server([&cut](const RecordedRequest& request) {
        return request.Target == "/cut" ? cut : Page("<meta charset=utf-8>x");
    });
    WebRequestOptions withCredentials;
    withCredentials.UserName = "u";
    withCredentials.Password = "p";
    WebRequestOptions badHeaders;
    badHeaders.NormalizeHeaders = false;
    badHeaders.ExtraHeaders = "no colon here";
    const std::pair<std::string, WebRequestOptions> paths[] = {
        {server.BaseUrl(), {}},
        {server.BaseUrl() + "/cut", {}},
        {"bad url", {}},
        {"http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()), {}},
        {server.BaseUrl(), withCredentials},
        {server.BaseUrl(), badHeaders},
    };
    // Depth is read once before the loop, so every path is compared with the same starting level.
    int depth = platform::com::Depth();
    for (const auto& [url, options] : paths) {
        SCOPED_TRACE(url);
        WebRequestOutputs out;
        // If the callback never ran, the value stays -1, so the check below also proves the end
        // step fired.
        int depthInEvents = -1;
        WebRequest(url, options, &out, [&depthInEvents] { depthInEvents = platform::com::Depth(); });
        EXPECT_EQ(platform::com::Depth(), depth);
        // The end step still runs inside the matcher's own pairing.
        EXPECT_EQ(depthInEvents, depth + 1);
    }
}

TEST(WebRequest, SurvivesArbitraryBytesAsUrlPageAndHeaders) {
    // The fixed seed makes the random bytes the same on every run, so a failure reproduces. Beyond
    // the page checks, the calls here only have to return.
    std::mt19937 random(12345);
    auto randomBytes = [&random](std::size_t length) {
        std::string bytes(length, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() & 0xFF);
        }
        return bytes;
    };
    std::string page = randomBytes(64 * 1024);
    // The 300 random bytes sit between the status line and Content-Length, so CR, LF or colons
    // among them can break the head anywhere.
    std::string head = "HTTP/1.1 200 OK\r\n" + randomBytes(300) + "\r\nContent-Length: 5\r\n\r\n";
    LoopbackServer server([&](const RecordedRequest& request) {
        if (request.Target == "/head") {
            Reply reply = Page("abcde");
            reply.RawHead = head;
            return reply;
        }
        return Page(page);
    });
    WebRequestOptions options;
    options.TimeoutSeconds = 2;
    WebRequestOutputs out;
    std::string text = WebRequest(server.BaseUrl() + "/page", options, &out);
    EXPECT_EQ(out.ResponseBytes, page);
    // Conversion may grow the text, but by at most four output bytes per input byte; 64 KB of
    // input caps the text at 256 KB.
    EXPECT_LE(text.size(), page.size() * 4);
    WebRequest(server.BaseUrl() + "/head", options, &out);
    // Each of the 50 rounds uses random bytes three ways: as the whole URL, as the path on the
    // live server's port, and as the host.
    for (int i = 0; i < 50; ++i) {
        std::string url = randomBytes(random() % 40);
        WebRequest(url, options, &out);
        WebRequest("http://127.0.0.1:" + std::to_string(server.Port()) + "/" + randomBytes(30), options,
                   &out);
        WebRequest("http://" + randomBytes(10) + "/", options, &out);
    }
    // The same 2000 random bytes go out as extra headers, first with normalisation on and then
    // off.
    options.ExtraHeaders = randomBytes(2000);
    WebRequest(server.BaseUrl(), options, &out);
    options.NormalizeHeaders = false;
    WebRequest(server.BaseUrl(), options, &out);
}

}  // namespace
