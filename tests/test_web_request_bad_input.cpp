// WebRequest against loopback servers that answer with bad input, and with bad proxies: never a
// crash or a hang, always a clear result or message.
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/loopback_server.h"
#include "tests/support/peer_process.h"
#include "tests/support/web_request_fixtures.h"

namespace {

using namespace testsupport;
using namespace web;

// Each case's server answers with a status line, Content-Length 4 and the case's header lines, and
// a 200 answer must yield the page "body". The expected cookie string joins name=value pairs in
// arrival order with "; " and drops attributes such as path. A line with nothing before the
// semicolon, or with no blank after the colon, yields no cookie.
TEST(WebRequestBadInput, SetCookieLinesOfAnyShape) {
    std::string thousands;
    std::string thousandsCookies;
    // The 5000 lines build both the raw header block and the expected joined string. Only the
    // first cookie has no leading separator, so the string starts "c0=v; c1=v".
    for (int i = 0; i < 5000; ++i) {
        thousands += "Set-Cookie: c" + std::to_string(i) + "=v; path=/\r\n";
        thousandsCookies += (i == 0 ? "c" : "; c") + std::to_string(i) + "=v";
    }
    // A 90 KB value stays under the one-line limit noted below, so the cookie must arrive whole.
    const std::string large(90 * 1024, 'v');
    struct Case {
        const char* name;
        std::string headerLines;
        std::string cookies;
        std::string status;
    };
    const Case cases[] = {
        {"empty", "Set-Cookie: \r\n", "", "200 OK"},
        {"no equals sign", "Set-Cookie: flag\r\n", "flag", "200 OK"},
        {"no semicolon", "Set-Cookie: a=1\r\n", "a=1", "200 OK"},
        {"nothing before the semicolon", "Set-Cookie: ; path=/\r\n", "", "200 OK"},
        {"no blank after the colon", "Set-Cookie:a=1\r\n", "", "200 OK"},
        {"thousands of cookies", thousands, thousandsCookies, "200 OK"},
        {"a value of 90 KB", "Set-Cookie: big=" + large + "; path=/\r\n", "big=" + large, "200 OK"},
        // Beyond the HTTP client's limit for one header line the answer counts as none.
        {"a value of a megabyte", "Set-Cookie: big=" + std::string(1 << 20, 'v') + "\r\n", "",
         Text("712 服务器未响应!")},
    };
    // A new server for each case keeps the recorded requests and the captured case apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&c](const RecordedRequest&) {
            return RawHead("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n" + c.headerLines + "\r\n");
        });
        WebRequestOutputs out;
        WebRequestOptions options;
        // The 5-second timeout bounds each case, including the one with the megabyte header.
        options.TimeoutSeconds = 5;
        std::string page = WebRequest(server.BaseUrl(), options, &out);
        EXPECT_EQ(out.StatusText, c.status);
        EXPECT_EQ(out.ReturnedCookies, c.cookies);
        // Only a 200 answer yields the body; the failing megabyte case must return an empty page.
        EXPECT_EQ(page, c.status == "200 OK" ? "body" : "");
    }
}

// Each Location is fetched twice from the same server. With redirects off, the raw value must come
// back unchanged. With redirects on, the target the server recorded shows how the client escaped
// or resolved it.
TEST(WebRequestBadInput, LocationLinesOfAnyShape) {
    struct Case {
        const char* name;
        std::string location;
        std::string followedTo;  // the target the redirect reached; empty when not followed
        std::string status;      // of the call that follows redirects
    };
    const std::string long80k = "/" + std::string(80 * 1024, 'a');
    const Case cases[] = {
        {"empty", "", "", "302 Found"},
        {"control and high bytes", "\x01\x02\xFF", "/%01%02%FF", "200 OK"},
        {"program text", "/\xD6\xD0?q=\xCE\xC4 x", "/%D6%D0?q=%CE%C4%20x", "200 OK"},
        {"80 KB long", long80k, long80k, "200 OK"},
        {"scheme without host", "http://", "", Text("712 服务器未响应!")},
        {"scheme the client does not speak", "ftp://127.0.0.1/x", "", Text("712 服务器未响应!")},
        {"relative with dots", "../../x", "/x", "200 OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&c](const RecordedRequest& request) {
            // Any target other than /start is the redirect's destination and answers "final", so
            // the last recorded target shows where the redirect went.
            if (request.Target != "/start") {
                return Page("final");
            }
            return RawHead("HTTP/1.1 302 Found\r\nContent-Length: 4\r\nLocation: " + c.location + "\r\n\r\n");
        });
        WebRequestOptions options;
        options.TimeoutSeconds = 5;
        options.NoRedirect = true;
        WebRequestOutputs read;
        // With NoRedirect the 302 itself is the result: its 4-byte body, status 302, no failure,
        // and the Location exactly as sent, even when empty or full of control bytes.
        EXPECT_EQ(WebRequest(server.BaseUrl() + "/start", options, &read), "body");
        EXPECT_EQ(read.StatusText, "302 Found");
        EXPECT_EQ(read.HttpStatus, 302);
        EXPECT_EQ(read.Failure, RequestFailure::None);
        EXPECT_EQ(read.RedirectLocation, c.location);

        // Only NoRedirect changes, so the second call keeps the 5-second timeout.
        options.NoRedirect = false;
        WebRequestOutputs followed;
        std::string page = WebRequest(server.BaseUrl() + "/start", options, &followed);
        EXPECT_EQ(followed.StatusText, c.status);
        // Cases that end in a failure, or in the 302 itself, have no destination to check. For
        // example, "../../x" from /start must land on /x.
        if (!c.followedTo.empty()) {
            EXPECT_EQ(page, "final");
            EXPECT_EQ(server.Requests().back().Target, c.followedTo);
        }
    }
}

// Bytes above 0x7F must pass unconverted both ways: in the status reason, in a response header,
// and in request header names and values.
TEST(WebRequestBadInput, HighBytesInHeadersTravelAsTheyAre) {
    const std::string value = "\xD6\xD0\xCE\xC4 \x80\xFF";
    LoopbackServer server([&value](const RecordedRequest&) {
        return RawHead("HTTP/1.1 200 \xB3\xC9\xB9\xA6\r\nContent-Length: 4\r\nX-Back: " + value + "\r\n\r\n");
    });
    WebRequestOptions options;
    // Two extra headers are separated by CRLF, and the second has high bytes in its name. The
    // lookups below use different letter case from what was sent.
    options.ExtraHeaders = "x-gbk: " + value + "\r\n\xD6\xD0-name: 1";
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl(), options, &out), "body");
    const RecordedRequest request = server.Requests().back();
    EXPECT_EQ(request.Header("X-Gbk"), value);
    EXPECT_EQ(request.Header("\xD6\xD0-Name"), "1");
    EXPECT_EQ(out.StatusText, "200 \xB3\xC9\xB9\xA6");
    EXPECT_EQ(out.HttpStatus, 200);
    // ResponseHeaders keeps the head as received, status line included, ending in one CRLF without
    // the blank line.
    EXPECT_EQ(out.ResponseHeaders,
              "HTTP/1.1 200 \xB3\xC9\xB9\xA6\r\nContent-Length: 4\r\nX-Back: " + value + "\r\n");
}

// Every proxy string here must fail before any byte reaches the target. The first two end at
// session creation (702) and the rest at sending (711). The target's request log is checked once,
// after all cases.
TEST(WebRequestBadInput, AGarbageProxyNeverSendsTheRequestStraightToTheHost) {
    LoopbackServer target([](const RecordedRequest&) { return Page("direct"); });
    const std::string openSession = Text("702 创建WinHttp会话失败!");
    const std::string send = Text("711 发送请求失败!");
    const std::pair<std::string, std::string> cases[] = {
        {";;;", openSession},
        {"   ", openSession},
        {"\x01\x02", send},
        {"::::", send},
        {"=", send},
        {"a b c", send},
        {"http://", send},
        {"http=", send},
        {"127.0.0.1:99999", send},
        {"127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()), send},
        {std::string(1 << 20, 'p'), send},
        {"file:///etc/passwd", send},
        {"\xD6\xD0:80", send},
        {std::string("127.0.0.1\0:1", 12), send},
    };
    for (const auto& [proxy, message] : cases) {
        // Only the first 40 characters go into the trace, so the megabyte proxy does not flood the
        // failure output.
        SCOPED_TRACE(proxy.substr(0, 40));
        WebRequestOptions options;
        options.Proxy = proxy;
        options.TimeoutSeconds = 5;
        WebRequestOutputs out;
        EXPECT_EQ(WebRequest(target.BaseUrl() + "/p", options, &out), "");
        EXPECT_EQ(out.StatusText, message);
    }
    EXPECT_TRUE(target.Requests().empty());
}

}  // namespace
