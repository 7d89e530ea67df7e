// WebRequest against loopback servers: the optional arguments besides method and body. Not following
// a redirect, cookies sent and returned, basic credentials, and the proxy.
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"
#include "tests/support/peer_process.h"
#include "tests/support/web_request_fixtures.h"

namespace {

using namespace testsupport;
using namespace web;

// With NoRedirect the 302 page itself is the result. A single recorded request shows that the
// address on port 1 was never tried.
TEST(WebRequest, NoRedirectReadsTheRedirectAnswer) {
    LoopbackServer server([](const RecordedRequest&) {
        Reply reply = Page("<meta charset=utf-8>moved", {{"Location", "http://127.0.0.1:1/elsewhere"}});
        reply.Status = 302;
        reply.Reason = "Found";
        return reply;
    });
    WebRequestOptions options;
    options.NoRedirect = true;
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl(), options, &out), "<meta charset=utf-8>moved");
    EXPECT_EQ(out.StatusText, "302 Found");
    EXPECT_EQ(out.RedirectLocation, "http://127.0.0.1:1/elsewhere");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(WebRequest, CollectsAndMergesCookies) {
    struct Case {
        std::string sendCookies;
        std::vector<std::string> setCookies;
        std::string expected;
    };
    // Attributes such as path are dropped, and a value of "deleted" removes the cookie. Cookies
    // set by the server come first, then the sent ones that were not replaced, as "b=3; a=1"
    // shows.
    const Case cases[] = {
        {"", {"a=1; path=/", "b=2"}, "a=1; b=2"},
        {"a=1; b=2", {"a=deleted; path=/"}, "b=2"},
        {"a=1; b=2", {"b=3"}, "b=3; a=1"},
        {"x=1", {}, "x=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sendCookies);
        // A new server for each case keeps back() and the Set-Cookie lines tied to this case
        // alone.
        LoopbackServer server([&c](const RecordedRequest&) {
            Reply reply = Page("ok");
            for (const std::string& cookie : c.setCookies) {
                reply.Headers.emplace_back("Set-Cookie", cookie);
            }
            return reply;
        });
        WebRequestOptions options;
        options.SendCookies = c.sendCookies;
        WebRequestOutputs out;
        WebRequest(server.BaseUrl(), options, &out);
        EXPECT_EQ(out.ReturnedCookies, c.expected);
        // The Cookie header goes out as SendCookies stands, and an empty SendCookies is expected
        // to send none.
        EXPECT_EQ(server.Requests().back().Header("Cookie"), c.sendCookies);
    }
}

// A Cookie line in ExtraHeaders replaces the one built from SendCookies. ReturnedCookies still
// merges from SendCookies ("s=1") and not from the caller's own line.
TEST(WebRequest, CallersCookieLineWinsOverSendCookies) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok", {{"Set-Cookie", "n=2"}}); });
    WebRequestOptions options;
    options.SendCookies = "s=1";
    options.ExtraHeaders = "Cookie: mine=1";
    WebRequestOutputs out;
    WebRequest(server.BaseUrl(), options, &out);
    const RecordedRequest request = server.Requests().back();
    int cookieLines = 0;
    for (const std::string& line : request.HeaderLines) {
        // Counts every header line that begins with "Cookie", so a second one of any spelling
        // would show up.
        cookieLines += line.starts_with("Cookie") ? 1 : 0;
    }
    EXPECT_EQ(cookieLines, 1);
    EXPECT_EQ(request.Header("Cookie"), "mine=1");
    EXPECT_EQ(out.ReturnedCookies, "n=2; s=1");
}

// An Authorization header goes out only when both name and password are non-empty. Clearing the
// password alone drops it.
TEST(WebRequest, SendsBasicCredentialsOnlyWithBothNameAndPassword) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    WebRequestOptions options;
    options.UserName = "user";
    options.Password = "pass";
    WebRequest(server.BaseUrl(), options);
    EXPECT_EQ(server.Requests().back().Header("Authorization"), "Basic dXNlcjpwYXNz");
    options.Password.clear();
    WebRequest(server.BaseUrl(), options);
    EXPECT_EQ(server.Requests().back().Header("Authorization"), "");
}

// The proxy answers every plain request with "via proxy" and refuses any CONNECT with 403, so one
// server covers both the http and the https paths.
TEST(WebRequest, GoesThroughTheProxyForItsScheme) {
    LoopbackServer proxy([](const RecordedRequest& request) {
        Reply reply = Page("via proxy");
        if (request.Method == "CONNECT") {
            reply.Status = 403;
            reply.Reason = "Forbidden";
        }
        return reply;
    });
    WebRequestOptions options;
    // A bare host:port with no scheme is used for both http and https requests.
    options.Proxy = "127.0.0.1:" + std::to_string(proxy.Port());
    options.ProxyUserName = "pu";
    options.ProxyPassword = "pp";
    // The five-second limit keeps a failure from waiting the default 30 seconds per phase.
    options.TimeoutSeconds = 5;
    WebRequestOutputs out;
    // The .invalid domain never resolves, so this page can only have come from the proxy.
    EXPECT_EQ(WebRequest("http://proxied.invalid/page?q=1", options, &out), "via proxy");
    RecordedRequest request = proxy.Requests().back();
    // A proxied plain request uses the full URL as its target, and the Host header names the
    // origin, not the proxy.
    EXPECT_EQ(request.RequestLine, "GET http://proxied.invalid/page?q=1 HTTP/1.1");
    EXPECT_EQ(request.Header("Host"), "proxied.invalid");
    EXPECT_EQ(request.Header("Proxy-Authorization"), "Basic cHU6cHA=");

    // An https request tunnels through the same proxy; this one refuses the tunnel.
    EXPECT_EQ(WebRequest("https://proxied.invalid/page", options, &out), "");
    EXPECT_EQ(proxy.Requests().back().RequestLine, "CONNECT proxied.invalid:443 HTTP/1.1");
    // The tunnel was refused before the target answered. The result is an empty page and the 711
    // status text, not the proxy's "403 Forbidden".
    EXPECT_EQ(out.StatusText, Text("711 发送请求失败!"));
}

TEST(WebRequest, IgnoresProxyEnvironmentVariables) {
    LoopbackServer server([](const RecordedRequest&) { return Page("direct"); });
    // The proxy URL points at a loopback port taken from FreeLoopbackPort. If any of the variables
    // were honoured, the request would fail instead of returning "direct".
    std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort());
    ::setenv("http_proxy", closed.c_str(), 1);
    ::setenv("HTTPS_PROXY", closed.c_str(), 1);
    ::setenv("ALL_PROXY", closed.c_str(), 1);
    // EXPECT_EQ does not return on failure, so the variables are always unset after this line and
    // cannot leak into later tests.
    EXPECT_EQ(WebRequest(server.BaseUrl()), "direct");
    ::unsetenv("http_proxy");
    ::unsetenv("HTTPS_PROXY");
    ::unsetenv("ALL_PROXY");
}

}  // namespace
