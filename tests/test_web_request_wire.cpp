// WebRequest against loopback servers: what goes out on the wire. The request line and the five
// default header lines, the object name as the URL is cracked, TLS, the caller's header block
// (refused, very large, without normalizing, a Connection line) and the test hook that routes a
// host name to loopback.
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http_connect_to.h"
#include "tests/support/loopback_server.h"
#include "tests/support/web_request_fixtures.h"

namespace {

using namespace testsupport;
using namespace web;

// The server listens on a non-default port, so Host carries it explicitly. AfterHost then compares
// every line after Host with the default lines, and a GET must arrive with an empty body.
TEST(WebRequest, SendsExactlyTheFiveDefaultLinesAfterHost) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/s?wd=x", {}, &out), "ok");
    ASSERT_EQ(server.Requests().size(), 1u);
    const RecordedRequest request = server.Requests()[0];
    EXPECT_EQ(request.RequestLine, "GET /s?wd=x HTTP/1.1");
    EXPECT_EQ(request.HeaderLines[0], "Host: 127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(AfterHost(request), kDefaultLines);
    EXPECT_EQ(request.Body, "");
    EXPECT_EQ(out.StatusText, "200 OK");
}

TEST(WebRequest, RequestsTheObjectNameAsCracked) {
    LoopbackServer server([](const RecordedRequest&) { return Page("x"); });
    struct Case {
        std::string suffix;
        std::string target;
    };
    // Each suffix is appended to the base URL. A query or fragment straight after the host becomes
    // "/", and fragments are dropped. Spaces and non-ASCII characters are percent-encoded, while
    // dot segments and malformed escapes such as %zz go out as written.
    const Case cases[] = {
        {"", "/"},
        {"?x=1", "/"},  // a query right after the host is not sent
        {"#frag", "/"},
        {"/", "/"},
        {"/a/b?c=d&e", "/a/b?c=d&e"},
        {"/p?q#frag", "/p?q"},
        {"/a b?q=c d", "/a%20b?q=c%20d"},
        {"/" + Text("中") + "?wd=" + Text("文"), "/%E4%B8%AD?wd=%E6%96%87"},
        {"/x/../y/./z", "/x/../y/./z"},
        {"/%41%zz", "/%41%zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // The count is taken first, so each case proves that exactly one new request was sent,
        // even when its target repeats an earlier one.
        std::size_t before = server.Requests().size();
        WebRequestOutputs out;
        WebRequest(server.BaseUrl() + c.suffix, {}, &out);
        ASSERT_EQ(server.Requests().size(), before + 1);
        EXPECT_EQ(server.Requests().back().Target, c.target);
        EXPECT_EQ(out.StatusText, "200 OK");
    }
}

// No test CA is trusted here, so the request succeeds only because default options accept any
// certificate. Over TLS the same default lines must follow Host.
TEST(WebRequest, SpeaksHttpsWithASelfSignedCertificate) {
    LoopbackServer server([](const RecordedRequest&) { return Page("secure page"); },
                          LoopbackServer::Tls::On);
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/tls", {}, &out), "secure page");
    EXPECT_EQ(out.StatusText, "200 OK");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(AfterHost(server.Requests()[0]), kDefaultLines);
}

TEST(WebRequest, RejectsAHeaderBlockWithALineWithoutName) {
    LoopbackServer server([](const RecordedRequest&) { return Page("x"); });
    WebRequestOptions options;
    options.NormalizeHeaders = false;
    // With NormalizeHeaders off the block goes in as written. The cases are a line without a
    // colon, an empty name, a bare LF inside one CR LF piece, and an embedded NUL. Each must be
    // refused with 710 before anything reaches the server.
    const std::string blocks[] = {"no colon here", ": no name", "X-A: 1\nX-B: 2",
                                  std::string("X-A: a\0b", 8)};
    for (const std::string& block : blocks) {
        SCOPED_TRACE(block);
        options.ExtraHeaders = block;
        WebRequestOutputs out;
        EXPECT_EQ(WebRequest(server.BaseUrl(), options, &out), "");
        EXPECT_EQ(out.StatusText, Text("710 设置协议头失败!"));
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(WebRequest, SendsLargeHeaderBlocksOrRefusesThemCleanly) {
    LoopbackServer server(
        [](const RecordedRequest& request) { return Page(std::to_string(request.HeaderLines.size())); });
    // Each line is "x-filler-N: " plus 80 bytes plus CR LF, about 96 bytes.
    auto block = [](int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += "x-filler-" + std::to_string(i) + ": " + std::string(80, 'v') + "\r\n";
        }
        return text;
    };
    WebRequestOptions options;
    options.ExtraHeaders = block(8000);  // about 750 KB
    WebRequestOutputs out;
    // The server answers with its header count: Host, the 8000 filler lines and the 5 default
    // lines, 8006 in all.
    EXPECT_EQ(WebRequest(server.BaseUrl(), options, &out), std::to_string(1 + 8000 + 5));
    EXPECT_EQ(out.StatusText, "200 OK");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The name arrives as "X-Filler-0", so default normalization capitalizes each dash-separated
    // part of the name.
    EXPECT_EQ(server.Requests()[0].HeaderLines[1], "X-Filler-0: " + std::string(80, 'v'));

    // Several megabytes exceed what the HTTP client sends in one head: nothing goes out.
    options.ExtraHeaders = block(40000);
    EXPECT_EQ(WebRequest(server.BaseUrl(), options, &out), "");
    EXPECT_EQ(out.StatusText, Text("711 发送请求失败!"));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(WebRequest, EmptyLineInTheBlockDoesNotEndTheRequestHead) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    WebRequestOptions options;
    options.NormalizeHeaders = false;
    options.AddDefaultHeaders = false;
    options.ExtraHeaders = "X-Mine: 1";
    options.SendCookies = "a=1";
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl(), options, &out), "ok");
    const RecordedRequest request = server.Requests().back();
    // With defaults and normalizing both off, only the caller's line and the Cookie line built
    // from SendCookies follow Host, and nothing spills into the body.
    EXPECT_EQ(AfterHost(request), (std::vector<std::string>{"X-Mine: 1", "Cookie: a=1"}));
    EXPECT_EQ(request.Body, "");
}

TEST(WebRequest, KeepAliveConnectionLineIsNotSent) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    WebRequestOptions options;
    // The keep-alive line disappears, leaving exactly the default lines, while "Connection: close"
    // below is sent as given.
    options.ExtraHeaders = "Connection: keep-alive";
    WebRequest(server.BaseUrl(), options);
    EXPECT_EQ(AfterHost(server.Requests().back()), kDefaultLines);
    options.ExtraHeaders = "Connection: close";
    WebRequest(server.BaseUrl(), options);
    EXPECT_EQ(server.Requests().back().Header("Connection"), "close");
}

TEST(WebRequest, ConnectToHookSendsAHostToTheLoopbackServer) {
    LoopbackServer server([](const RecordedRequest&) { return Page("routed"); });
    // The rule maps port 80 of the invalid name to the loopback port, so the lookup never leaves
    // the machine.
    platform::http::testing::ScopedConnectTo route(
        {"www.search.invalid:80:127.0.0.1:" + std::to_string(server.Port())});
    EXPECT_EQ(WebRequest("http://www.search.invalid/s?wd=1"), "routed");
    // Host keeps the name without ":80", because the URL used the default port, and the target is
    // the path with its query.
    EXPECT_EQ(server.Requests().back().Header("Host"), "www.search.invalid");
    EXPECT_EQ(server.Requests().back().Target, "/s?wd=1");
}

}  // namespace
