// The harvest against a real HTTP/2 server: nginx on loopback, speaking TLS with a certificate of the
// test authority and offering h2 through ALPN, as the service's servers do. The home visit, a page
// and its redirect links go over HTTP/2 on one connection, compressed, with the session's cookie.
#include <gtest/gtest.h>

#include "platform/http_connect_to.h"
#include "platform/http_trusted_test_ca.h"
#include "search/harvest_page.h"
#include "search/search_run.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"
#include "tests/support/nginx_peer.h"
#include "tests/support/program_text.h"
#include "tests/support/test_certificates.h"
#include "text/split.h"

namespace search {
namespace {

using testsupport::FakeSearchService;
using testsupport::NginxPeer;

// @PREFIX@ names the folder that holds setup.Files, since server.pem, server.key and page.html are
// given only there. gzip_min_length 1 compresses even the small result page. "/" sets the visitor
// cookie, "/s" serves page.html for any query, and "/link" answers 302 to target.example with the
// url argument.
constexpr const char* kServerDirectives = R"(
        ssl_certificate @PREFIX@/server.pem;
        ssl_certificate_key @PREFIX@/server.key;
        gzip on;
        gzip_min_length 1;
        location = / {
            add_header Set-Cookie "BAIDUID=0123456789ABCDEF0123456789ABCDEF:FG=1; max-age=31536000; path=/; domain=.baidu.com";
            default_type "text/html; charset=utf-8";
            return 200 "<!DOCTYPE html><html><head><title>home</title></head><body></body></html>";
        }
        location = /s {
            types { }
            default_type text/html;
            charset utf-8;
            root @PREFIX@;
            try_files /page.html =404;
        }
        location = /link { return 302 http://target.example/$arg_url; }
)";

// One line a request: protocol, connection, target, status, content encoding, Cookie header.
constexpr const char* kLogFormat =
    "$server_protocol|$connection|$request_uri|$status|$sent_http_content_encoding|$http_cookie";

// Ten results with ids "1-1" to "1-10", each linking through /link, which the rows are later
// checked against.
std::string PageOne() {
    std::vector<testsupport::FakeResult> results;
    for (int i = 1; i <= 10; ++i) {
        const std::string id = "1-" + std::to_string(i);
        results.push_back({"结果 " + id, FakeSearchService::RedirectLink(id)});
    }
    return FakeSearchService::ResultPage(results);
}

// The six kLogFormat fields of one access log line, in the same order.
struct LoggedRequest {
    std::string Protocol, Connection, Target, Status, Encoding, Cookie;
};

// resize(6) pads a line with fewer fields with empty views, so indexing 0 to 5 never runs past the
// end. Any fields past the sixth are dropped.
LoggedRequest ParseLogLine(std::string_view line) {
    std::vector<std::string_view> fields = text::SplitAt(line, "|");
    fields.resize(6);
    return {std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
            std::string(fields[3]), std::string(fields[4]), std::string(fields[5])};
}

TEST(ServiceHttp2, APageAndItsLinksGoOverOneHttp2ConnectionWithTheSessionsCookie) {
    const testsupport::ServerPems pems = testsupport::MakeServerPems();
    ASSERT_FALSE(pems.Certificate.empty());
    NginxPeer::Setup setup;
    setup.ListenParameters = "ssl http2";
    setup.LogFormat = kLogFormat;
    setup.ServerDirectives = kServerDirectives;
    setup.Files = {{"server.pem", pems.Certificate}, {"server.key", pems.Key}, {"page.html", PageOne()}};
    std::string whyNot;
    // Start returns null and fills whyNot when nginx cannot be run; the test is then skipped
    // rather than failed.
    const std::unique_ptr<NginxPeer> nginx = NginxPeer::Start(setup, whyNot);
    if (!nginx) {
        GTEST_SKIP() << "real-peer test skipped: " << whyNot;
    }
    const platform::http::testing::ScopedConnectTo route(
        {"www.baidu.com:443:127.0.0.1:" + std::to_string(nginx->Port())});
    const platform::http::testing::ScopedTrustedTestCa trust(testsupport::TestCaPem());

    // Zeroed before the harvest so the page's results are counted from nothing.
    RunResultCount = 0;
    testsupport::FakeWindow window;
    ServiceSession session;
    EXPECT_EQ(HarvestPage(window, session, 1, "kw", {}, ""), PageOutcome::Harvested);
    ASSERT_EQ(window.RowCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const std::string id = "1-" + std::to_string(i + 1);
        EXPECT_EQ(window.Cell(i, ResultColumn::Title), testsupport::Gb("结果 " + id));
        EXPECT_EQ(window.Cell(i, ResultColumn::Link), FakeSearchService::Target(id));
    }

    // The home visit, the page and its ten links.
    const std::vector<std::string> log = nginx->AccessLog(12);
    // Twelve lines: one home visit, one page and ten link requests.
    ASSERT_EQ(log.size(), 12u);
    const LoggedRequest home = ParseLogLine(log[0]);
    const LoggedRequest page = ParseLogLine(log[1]);
    EXPECT_EQ(home.Target, "/");
    EXPECT_TRUE(page.Target.starts_with("/s?")) << page.Target;
    // gzip here follows from "gzip on" with a minimum length of 1, so the client must have asked
    // for and decoded it.
    EXPECT_EQ(page.Encoding, "gzip");
    for (const std::string& line : log) {
        SCOPED_TRACE(line);
        const LoggedRequest request = ParseLogLine(line);
        EXPECT_EQ(request.Protocol, "HTTP/2.0");
        // Every request sharing the home visit's connection number means one connection served all
        // twelve.
        EXPECT_EQ(request.Connection, home.Connection);
        // The home visit is skipped because it is the answer that first sets the cookie.
        if (request.Target != "/") {
            EXPECT_NE(request.Cookie.find("BAIDUID=0123456789ABCDEF0123456789ABCDEF:FG=1"),
                      std::string::npos);
        }
        // nginx answers each link with 302, and the row's link is Target(id), so the client takes
        // the destination from that answer.
        if (request.Target.starts_with("/link?")) {
            EXPECT_EQ(request.Status, "302");
        }
    }
}

}  // namespace
}  // namespace search
