// WebRequest against real servers started on loopback by the suite itself: nginx for basic
// authentication, redirects, Set-Cookie answers, HEAD, the methods and the request body, and
// tinyproxy for the proxy path with and without proxy credentials. A suite whose server is not
// installed or does not start is skipped with the reason.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/nginx_peer.h"
#include "tests/support/proxy_peer.h"
#include "web/web_request.h"

namespace {

using testsupport::NginxPeer;
using testsupport::ProxyPeer;
using web::RequestMethod;
using web::WebRequest;
using web::WebRequestOptions;
using web::WebRequestOutputs;

const char* const kServerDirectives = R"(
        location = /method { return 200 "$request_method"; }
        location = /redirect { return 302 /final; }
        location = /final { return 200 "final page"; }
        location /private/ {
            auth_basic "peer";
            auth_basic_user_file @PREFIX@/htpasswd;
            root @PREFIX@/www;
        }
        location /dav/ {
            root @PREFIX@/www;
            dav_methods PUT;
            create_full_put_path on;
        }
        location = /length { return 200 "$content_length"; }
        location = /content-type { return 200 "$content_type"; }
        location = /via { return 200 "$http_via"; }
        location = /cookies/two { add_header Set-Cookie "a=1; path=/"; add_header Set-Cookie "b=2";
                                  return 200 "$http_cookie"; }
        location = /cookies/delete-a { add_header Set-Cookie "a=deleted; path=/"; return 200 "$http_cookie"; }
        location = /cookies/b3 { add_header Set-Cookie "b=3"; return 200 "$http_cookie"; }
        location = /cookies/none { return 200 "$http_cookie"; }
)";

// nginx reads "{PLAIN}" passwords as they stand.
std::unique_ptr<NginxPeer> StartNginx(std::string& whyNot) {
    // The files are the credential file for /private/ and the page it serves, which the
    // authentication test expects as "welcome".
    NginxPeer::Setup setup;
    setup.ServerDirectives = kServerDirectives;
    setup.Files = {{"htpasswd", "user:{PLAIN}secret\n"}, {"www/private/page.txt", "welcome"}};
    // When Start yields no peer, whyNot holds the reason, and the fixture's SetUp turns that into
    // a skip.
    return NginxPeer::Start(setup, whyNot);
}

// One nginx serves the whole suite. It starts once before the first test and stops after the last,
// so every test shares its access log and files.
class NginxPeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { nginx_ = StartNginx(whyNot_); }
    static void TearDownTestSuite() { nginx_.reset(); }
    void SetUp() override {
        if (!nginx_) {
            // GTEST_SKIP inside SetUp marks the test skipped, and its body does not run.
            GTEST_SKIP() << "real-peer test skipped: " << whyNot_;
        }
    }
    // Static, because it reads only the static shared peer.
    static std::string Url(const std::string& path) { return nginx_->BaseUrl() + path; }

    static std::unique_ptr<NginxPeer> nginx_;
    static std::string whyNot_;
};

// The static members need these definitions outside the class, and they start out null and empty.
std::unique_ptr<NginxPeer> NginxPeerTest::nginx_;
std::string NginxPeerTest::whyNot_;

// Only the right name with the right password gets 200. As the loopback test shows, a missing half
// sends no Authorization at all, so nginx answers 401 as if nothing were given.
TEST_F(NginxPeerTest, BasicAuthenticationNeedsBothNameAndPassword) {
    struct Case {
        const char* name;
        std::string userName;
        std::string password;
        std::string status;
    };
    const Case cases[] = {
        {"right credentials", "user", "secret", "200 OK"},
        {"wrong password", "user", "wrong", "401 Unauthorized"},
        {"name without password", "user", "", "401 Unauthorized"},
        {"password without name", "", "secret", "401 Unauthorized"},
        {"none", "", "", "401 Unauthorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequestOptions options;
        options.UserName = c.userName;
        options.Password = c.password;
        WebRequestOutputs out;
        std::string page = WebRequest(Url("/private/page.txt"), options, &out);
        EXPECT_EQ(out.StatusText, c.status);
        if (c.status == "200 OK") {
            EXPECT_EQ(page, "welcome");
        } else {
            // On refusal the page is nginx's own 401 page, and the challenge names the realm
            // "peer" from the auth_basic directive.
            EXPECT_NE(page.find("401 Authorization Required"), std::string::npos) << page;
            EXPECT_NE(out.ResponseHeaders.find("WWW-Authenticate: Basic realm=\"peer\"\r\n"),
                      std::string::npos);
        }
    }
}

// When the redirect is followed, the outputs describe only the final answer, so RedirectLocation
// is empty. When it is read, nginx's reason phrase "Moved Temporarily" differs from the "302
// Found" title of its page. The relative /final comes back as a full URL.
TEST_F(NginxPeerTest, RedirectIsFollowedOrReadAsItCame) {
    WebRequestOutputs followed;
    EXPECT_EQ(WebRequest(Url("/redirect"), {}, &followed), "final page");
    EXPECT_EQ(followed.StatusText, "200 OK");
    EXPECT_EQ(followed.RedirectLocation, "");

    WebRequestOptions options;
    options.NoRedirect = true;
    WebRequestOutputs read;
    std::string page = WebRequest(Url("/redirect"), options, &read);
    EXPECT_EQ(read.StatusText, "302 Moved Temporarily");
    EXPECT_EQ(read.RedirectLocation, Url("/final"));
    EXPECT_NE(page.find("<title>302 Found</title>"), std::string::npos) << page;
    // The page returned and ResponseBytes are the same bytes, nginx's HTML for the 302.
    EXPECT_EQ(read.ResponseBytes, page);
    EXPECT_TRUE(read.ResponseHeaders.starts_with("HTTP/1.1 302 Moved Temporarily\r\n"));
    EXPECT_NE(read.ResponseHeaders.find("\r\nLocation: " + Url("/final") + "\r\n"), std::string::npos);
}

// These are the same four cookie cases as the loopback test, now with nginx's real Set-Cookie
// lines. The page echoes the Cookie header nginx got, so it must equal SendCookies.
TEST_F(NginxPeerTest, CollectsTheCookiesTheServerSets) {
    struct Case {
        std::string path;
        std::string sendCookies;
        std::string returned;
    };
    const Case cases[] = {
        {"/cookies/two", "", "a=1; b=2"},
        {"/cookies/delete-a", "a=1; b=2", "b=2"},
        {"/cookies/b3", "a=1; b=2", "b=3; a=1"},
        {"/cookies/none", "x=1", "x=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequestOptions options;
        options.SendCookies = c.sendCookies;
        WebRequestOutputs out;
        // The page is the Cookie header the server received.
        EXPECT_EQ(WebRequest(Url(c.path), options, &out), c.sendCookies);
        EXPECT_EQ(out.StatusText, "200 OK");
        EXPECT_EQ(out.ReturnedCookies, c.returned);
    }
}

TEST_F(NginxPeerTest, HeadFillsTheHeadersAndReadsNoBody) {
    WebRequestOptions options;
    options.Method = RequestMethod::Head;
    WebRequestOutputs out;
    // Setting a stale value first shows that HEAD actively empties ResponseBytes rather than
    // leaving it alone.
    out.ResponseBytes = "stale";
    EXPECT_EQ(WebRequest(Url("/method"), options, &out), "");
    EXPECT_EQ(out.StatusText, "200 OK");
    EXPECT_TRUE(out.ResponseHeaders.starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_NE(out.ResponseHeaders.find("\r\nServer: nginx"), std::string::npos);
    EXPECT_TRUE(out.ResponseHeaders.ends_with("\r\n"));
    EXPECT_EQ(out.ResponseBytes, "");
    // The newest access-log line starting with "HEAD /method" proves nginx saw a HEAD and not a
    // GET.
    EXPECT_EQ(nginx_->AccessLog(1).back().substr(0, 12), "HEAD /method");
}

// Besides 9 and -1, the numbers 8 and 1000 are also expected to go out as GET. TRACE and CONNECT
// get 405, so their pages are not checked.
TEST_F(NginxPeerTest, SendsTheVerbOfEachMethod) {
    struct Case {
        int method;
        std::string verb;
        std::string status;
    };
    // nginx refuses TRACE and CONNECT itself, after reading the verb.
    const Case cases[] = {
        {0, "GET", "200 OK"},
        {1, "POST", "200 OK"},
        {2, "HEAD", "200 OK"},
        {3, "PUT", "200 OK"},
        {4, "OPTIONS", "200 OK"},
        {5, "DELETE", "200 OK"},
        {6, "TRACE", "405 Not Allowed"},
        {7, "CONNECT", "405 Not Allowed"},
        {8, "GET", "200 OK"},
        {9, "GET", "200 OK"},
        {-1, "GET", "200 OK"},
        {1000, "GET", "200 OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The log size before the request lets the newest entry be read as this request's line.
        std::size_t logged = nginx_->AccessLog().size();
        WebRequestOptions options;
        options.Method = static_cast<RequestMethod>(c.method);
        WebRequestOutputs out;
        std::string page = WebRequest(Url("/method"), options, &out);
        EXPECT_EQ(out.StatusText, c.status);
        if (c.status == "200 OK") {
            EXPECT_EQ(page, c.verb == "HEAD" ? "" : c.verb);
        }
        std::vector<std::string> log = nginx_->AccessLog(logged + 1);
        ASSERT_EQ(log.size(), logged + 1);
        // The first space-separated word of that newest line must be the expected verb.
        EXPECT_EQ(log.back().substr(0, log.back().find(' ')), c.verb);
    }
}

// PUT into /dav/ makes nginx store the body as a file, and reading the file back shows exactly
// which bytes went out. Each case uses its own file, body-i, so no case can read an earlier case's
// body.
TEST_F(NginxPeerTest, BodyBytesWinOverBodyText) {
    struct Case {
        const char* name;
        std::string bodyText;
        std::string bodyBytes;
        std::string stored;
    };
    // The explicit length 10 keeps the embedded NUL and the bytes after it.
    const std::string bytes("\x01\0\xFF\xD6\xD0 bytes", 10);
    const Case cases[] = {
        {"text alone", "some text", "", "some text"},
        {"bytes over text", "some text", bytes, bytes},
        {"bytes alone", "", bytes, bytes},
        {"neither", "", "", ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        WebRequestOptions options;
        options.Method = RequestMethod::Put;  // nginx stores the body as a file
        options.BodyText = c.bodyText;
        options.BodyBytes = c.bodyBytes;
        const std::string name = "dav/body-" + std::to_string(i);
        WebRequestOutputs out;
        WebRequest(Url("/" + name), options, &out);
        // Even an empty body, as in "neither", is stored and answered with 201.
        EXPECT_EQ(out.StatusText, "201 Created");
        EXPECT_EQ(nginx_->Prefix().Read("www/" + name), c.stored);
    }
    // The length the server was told, and none for a GET without a body.
    WebRequestOptions post;
    post.Method = RequestMethod::Post;
    post.BodyText = "text";
    // "text" is 4 bytes. Once BodyBytes is set, its 10-byte length wins. A plain GET sends no
    // Content-Length, so the page is empty.
    EXPECT_EQ(WebRequest(Url("/length"), post), "4");
    post.BodyBytes = bytes;
    EXPECT_EQ(WebRequest(Url("/length"), post), std::to_string(bytes.size()));
    EXPECT_EQ(WebRequest(Url("/length")), "");
}

// The caller's Content-Type is recognised in any letter case. An unrelated header leaves the
// default in place, and a GET without a body carries no Content-Type at all.
TEST_F(NginxPeerTest, PostCarriesTheDefaultContentTypeUnlessTheCallerGivesOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "application/x-www-form-urlencoded"},           {"Content-Type: text/plain", "text/plain"},
        {"content-type: text/plain", "text/plain"},          {"CONTENT-TYPE: text/plain", "text/plain"},
        {"X-Other: 1", "application/x-www-form-urlencoded"},
    };
    for (const auto& [extraHeaders, contentType] : cases) {
        SCOPED_TRACE(extraHeaders);
        WebRequestOptions options;
        options.Method = RequestMethod::Post;
        options.BodyText = "a=1";
        options.ExtraHeaders = extraHeaders;
        EXPECT_EQ(WebRequest(Url("/content-type"), options), contentType);
    }
    EXPECT_EQ(WebRequest(Url("/content-type")), "");
}

// The suite starts nginx, then an open proxy, then a guarded one. Each starts only if the one
// before it did, so whyNot_ keeps the first failure. SetUp checks only guarded_, because its
// presence implies the other two. Teardown stops them in reverse order.
class ProxyPeerTest : public NginxPeerTest {
protected:
    // Google Test calls this suite's own static setup, so the base setup must be called
    // explicitly. The nginx_ static is shared with NginxPeerTest, whose teardown has already reset
    // it, so a fresh nginx starts here.
    static void SetUpTestSuite() {
        NginxPeerTest::SetUpTestSuite();
        if (nginx_) {
            // Empty braces make a proxy without credentials; the guarded proxy below requires the
            // pair it is given.
            open_ = ProxyPeer::Start({}, whyNot_);
        }
        if (open_) {
            guarded_ = ProxyPeer::Start({"proxyuser", "proxypass"}, whyNot_);
        }
    }
    static void TearDownTestSuite() {
        guarded_.reset();
        open_.reset();
        NginxPeerTest::TearDownTestSuite();
    }
    void SetUp() override {
        if (!guarded_) {
            GTEST_SKIP() << "real-peer test skipped: " << whyNot_;
        }
    }

    static std::unique_ptr<ProxyPeer> open_;
    static std::unique_ptr<ProxyPeer> guarded_;
};

std::unique_ptr<ProxyPeer> ProxyPeerTest::open_;
std::unique_ptr<ProxyPeer> ProxyPeerTest::guarded_;

// As with server credentials, a name without a password is expected to go out without a header, so
// the guarded proxy asks for credentials with 407. The open proxy accepts credentials it does not
// need.
TEST_F(ProxyPeerTest, PlainHttpGoesThroughTheProxyWithItsCredentials) {
    struct Case {
        const char* name;
        bool guarded;
        std::string userName;
        std::string password;
        std::string status;
    };
    const Case cases[] = {
        {"open proxy", false, "", "", "200 OK"},
        {"open proxy, credentials given anyway", false, "proxyuser", "proxypass", "200 OK"},
        {"guarded proxy, right credentials", true, "proxyuser", "proxypass", "200 OK"},
        // tinyproxy answers credentials it does not accept with 401 rather than 407.
        {"guarded proxy, wrong password", true, "proxyuser", "nope", "401 Unauthorized"},
        {"guarded proxy, name alone", true, "proxyuser", "", "407 Proxy Authentication Required"},
        {"guarded proxy, no credentials", true, "", "", "407 Proxy Authentication Required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequestOptions options;
        options.Proxy = (c.guarded ? guarded_ : open_)->Address();
        options.ProxyUserName = c.userName;
        options.ProxyPassword = c.password;
        // A ten-second limit keeps a stalled proxy from holding a case for the default 30 seconds
        // per phase.
        options.TimeoutSeconds = 10;
        WebRequestOutputs out;
        std::string page = WebRequest(Url("/via"), options, &out);
        EXPECT_EQ(out.StatusText, c.status);
        if (c.status == "200 OK") {
            // The page is the Via header the proxy added on its way to nginx.
            EXPECT_NE(page.find("tinyproxy"), std::string::npos) << page;
        } else {
            // The proxy refused; nothing reached nginx.
            EXPECT_NE(out.ResponseHeaders.find("\r\nServer: tinyproxy"), std::string::npos)
                << out.ResponseHeaders;
        }
    }
}

// One request carries both: Proxy-Authorization for the guarded proxy and Authorization passed on
// to nginx for /private/. The Via header in the answer shows that it went through the proxy.
TEST_F(ProxyPeerTest, ServerAndProxyCredentialsTravelTogether) {
    WebRequestOptions options;
    options.Proxy = guarded_->Address();
    options.ProxyUserName = "proxyuser";
    options.ProxyPassword = "proxypass";
    options.UserName = "user";
    options.Password = "secret";
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(Url("/private/page.txt"), options, &out), "welcome");
    EXPECT_EQ(out.StatusText, "200 OK");
    EXPECT_NE(out.ResponseHeaders.find("\r\nVia: "), std::string::npos);
}

TEST_F(ProxyPeerTest, WithoutAProxyTheRequestGoesStraightToTheServer) {
    WebRequestOutputs out;
    // With no proxy nginx sees no Via header, so an empty page with 200 shows the request went
    // straight to the server.
    EXPECT_EQ(WebRequest(Url("/via"), {}, &out), "");
    EXPECT_EQ(out.StatusText, "200 OK");
}

}  // namespace
