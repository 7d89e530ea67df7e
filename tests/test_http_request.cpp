// The request handle against loopback servers: which step fails for each kind of trouble, the
// headers on the wire, redirects, the body handed out piece by piece and the raw header block, the
// wait in slices with the caller's hook between them, and the limit on the whole request.
#include "platform/http_request.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/http_connect_to.h"
#include "platform/http_connection_pool.h"
#include "platform/http_request_limit.h"
#include "platform/http_trusted_test_ca.h"
#include "platform/http_url.h"
#include "tests/support/compressed_body.h"
#include "tests/support/loopback_server.h"
#include "tests/support/peer_process.h"
#include "tests/support/test_certificates.h"

namespace {

namespace http = platform::http;
using testsupport::LoopbackServer;
using testsupport::RecordedRequest;
using testsupport::Reply;
using testsupport::ReplyMode;
using namespace std::chrono_literals;

// Builds a Reply with the given body, extra headers, status and reason; the defaults give a plain
// 200 OK. Fields it does not set, such as Mode, RawHead, CutAfter and CloseAfter, keep their
// defaults, and the tests set them on the returned value when needed.
Reply Page(std::string body, std::vector<std::pair<std::string, std::string>> headers = {}, int status = 200,
           std::string reason = "OK") {
    Reply reply;
    reply.Body = std::move(body);
    reply.Headers = std::move(headers);
    reply.Status = status;
    reply.Reason = std::move(reason);
    return reply;
}

// Session, connection and request for one URL, closed in the order request, connection, session.
struct Handles {
    // Declared first, so it is destroyed last and outlives the connection and request opened on
    // it.
    std::unique_ptr<http::Session> session;
    std::unique_ptr<http::Connection> connection;
    std::unique_ptr<http::Request> request;

    // Opens the three handles in dependency order: the cracked URL supplies host and port for the
    // connection, and path plus extra info (the query) for the request. The scheme decides Secure.
    // A non-null pool lets requests share a kept-alive connection.
    Handles(const std::string& url, std::string_view verb = "GET", int timeoutMs = 10000,
            const http::ConnectionPool* pool = nullptr) {
        auto parts = http::CrackUrl(url);
        EXPECT_TRUE(parts.has_value());
        session = http::Session::Open(http::Session::Access::NoProxy, {});
        // All four timeouts get the same value. Tests that expect a silent or stalled server pass
        // 1000 so the failing step ends after about a second.
        session->SetTimeouts(timeoutMs, timeoutMs, timeoutMs, timeoutMs);
        connection = http::Connection::Open(*session, parts->Host, parts->Port);
        request = http::Request::Open(*connection, verb, parts->Path + parts->ExtraInfo, parts->Secure, pool);
        // Every handle starts with this security-flags value. The certificate test shows it lets a
        // TLS loopback server through, while 0 rejects it unless the test authority is trusted, so
        // tests that need strict checking overwrite it with 0 after construction.
        request->SetOption(http::kOptionSecurityFlags, 0x3300);
        // Cookies are off for every handle. The cookie test reopens its request without this
        // option to turn the cookie engine on.
        request->SetOption(http::kOptionDisableFeature, http::kDisableCookies);
    }
    // Resets explicitly so the request and connection go before the session, whatever the member
    // order.
    ~Handles() {
        request.reset();
        connection.reset();
    }

    // The whole body, and whether every read succeeded.
    std::pair<std::string, bool> ReadAll() {
        // Accumulates every chunk read; it is returned as-is even when a later read fails, so a
        // cut body still yields its prefix.
        std::string body;
        std::size_t available = 0;
        // The loop ends when the query fails or reports zero bytes. A failing query still returns
        // true, because the flag covers only the reads.
        while (request->QueryDataAvailable(available) && available > 0) {
            // Sized to what the request announced, so one read per pass normally takes everything
            // available.
            std::string chunk(available, '\0');
            std::size_t read = 0;
            // A failed read returns at once with the bytes gathered so far. For example, a
            // 100000-byte body cut at 40000 gives those 40000 bytes and false.
            if (!request->ReadData(chunk.data(), chunk.size(), read)) {
                return {body, false};
            }
            // Appends only the bytes actually read, so a short read adds none of the chunk's zero
            // padding.
            body.append(chunk, 0, read);
        }
        return {body, true};
    }
};

// The header lines a request carried after its Host line.
std::vector<std::string> LinesAfterHost(const RecordedRequest& request) {
    // Drops the first line, which must be Host. The line list must not be empty; the header test
    // asserts that before calling.
    return std::vector<std::string>(request.HeaderLines.begin() + 1, request.HeaderLines.end());
}

// Nothing listens on the port, so the connection fails inside Send. The later steps then fail too,
// and no raw header block exists.
TEST(HttpRequest, UnreachablePortFailsTheSendStep) {
    Handles handles("http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()) + "/");
    EXPECT_FALSE(handles.request->Send());
    EXPECT_FALSE(handles.request->ReceiveResponse());
    EXPECT_FALSE(handles.request->QueryRawHeaders().has_value());
}

// Three servers that never finish a response head: one says nothing, one closes at once, and one
// sends only an interim 100 Continue before cutting off.
TEST(HttpRequest, NoResponseHeadFailsTheReceiveStep) {
    Reply silent;
    silent.Mode = ReplyMode::Silent;
    Reply closeAtOnce;
    closeAtOnce.Mode = ReplyMode::CloseAtOnce;
    Reply onlyContinue;
    onlyContinue.RawHead = "HTTP/1.1 100 Continue\r\n\r\n";
    onlyContinue.Mode = ReplyMode::CutMidBody;
    // Each pass starts a fresh server, so each server records exactly the one request Send wrote.
    for (const Reply& reply : {silent, closeAtOnce, onlyContinue}) {
        LoopbackServer server([&reply](const RecordedRequest&) { return reply; });
        // The 1000 ms timeout keeps the silent server's case short.
        Handles handles(server.BaseUrl() + "/", "GET", 1000);
        // Send only writes the request, so it succeeds even though no response head ever arrives.
        EXPECT_TRUE(handles.request->Send());
        EXPECT_FALSE(handles.request->ReceiveResponse());
        // Starts nonzero so the query has a value to overwrite; the test checks only that the
        // query itself fails.
        std::size_t available = 99;
        EXPECT_FALSE(handles.request->QueryDataAvailable(available));
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST(HttpRequest, BrokenBodyFailsTheReadAfterTheChunksReceived) {
    Reply reply = Page(std::string(100000, 'x'));
    reply.Mode = ReplyMode::CutMidBody;
    // The server sends 40000 of the announced 100000 bytes, then breaks the connection.
    reply.CutAfter = 40000;
    LoopbackServer server([&reply](const RecordedRequest&) { return reply; });
    Handles handles(server.BaseUrl() + "/");
    ASSERT_TRUE(handles.request->Send());
    ASSERT_TRUE(handles.request->ReceiveResponse());
    auto [body, complete] = handles.ReadAll();
    EXPECT_FALSE(complete);
    EXPECT_EQ(body, std::string(40000, 'x'));
    // The raw block keeps the head even after the body broke. It ends with a CRLF after the last
    // header and has no blank line.
    EXPECT_EQ(handles.request->QueryRawHeaders(), "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n");
}

TEST(HttpRequest, ReadsTheBodyInPiecesOrHandsItOverWhole) {
    const std::string page = "0123456789abcdef";
    Reply broken = Page(page);
    broken.Mode = ReplyMode::CutMidBody;
    broken.CutAfter = 10;
    // "/cut" announces the 16-byte page but sends only its first 10 bytes; any other target gets
    // the whole page.
    LoopbackServer server(
        [&](const RecordedRequest& request) { return request.Target == "/cut" ? broken : Page(page); });

    // A buffer read, then appending reads that stop at the end of the body.
    Handles pieces(server.BaseUrl() + "/");
    ASSERT_TRUE(pieces.request->Send());
    ASSERT_TRUE(pieces.request->ReceiveResponse());
    char start[4];
    std::size_t read = 0;
    // Trace on the 16-byte page: 4 bytes into the buffer leave 12 available. Appending 5 brings
    // the text to 9 bytes, and a 100-byte append takes the remaining 7.
    ASSERT_TRUE(pieces.request->ReadData(start, sizeof start, read));
    ASSERT_EQ(read, 4u);
    std::string body(start, read);
    std::size_t available = 0;
    ASSERT_TRUE(pieces.request->QueryDataAvailable(available));
    EXPECT_EQ(available, page.size() - 4);
    // This overload appends to the existing text instead of overwriting it, and reports only the
    // count it added.
    ASSERT_TRUE(pieces.request->ReadData(body, 5, read));
    EXPECT_EQ(read, 5u);
    ASSERT_TRUE(pieces.request->ReadData(body, 100, read));
    EXPECT_EQ(read, page.size() - 9);
    EXPECT_EQ(body, page);
    ASSERT_TRUE(pieces.request->QueryDataAvailable(available));
    EXPECT_EQ(available, 0u);
    // At the end of the body a read still succeeds and reports 0 bytes, which tells it apart from
    // a broken connection.
    EXPECT_TRUE(pieces.request->ReadData(body, 10, read));
    EXPECT_EQ(read, 0u);

    // One read of everything into an empty text, then nothing more.
    Handles whole(server.BaseUrl() + "/");
    ASSERT_TRUE(whole.request->Send());
    ASSERT_TRUE(whole.request->ReceiveResponse());
    ASSERT_TRUE(whole.request->QueryDataAvailable(available));
    std::string all;
    // Reading into an empty text with the announced count takes the whole body in one call.
    ASSERT_TRUE(whole.request->ReadData(all, available, read));
    EXPECT_EQ(all, page);
    ASSERT_TRUE(whole.request->QueryDataAvailable(available));
    EXPECT_EQ(available, 0u);

    // A broken body: what came, then a failing read of the byte announced after it.
    Handles cut(server.BaseUrl() + "/cut");
    ASSERT_TRUE(cut.request->Send());
    ASSERT_TRUE(cut.request->ReceiveResponse());
    std::string part;
    ASSERT_TRUE(cut.request->QueryDataAvailable(available));
    ASSERT_TRUE(cut.request->ReadData(part, available, read));
    EXPECT_EQ(part, page.substr(0, 10));
    ASSERT_TRUE(cut.request->QueryDataAvailable(available));
    // After the 10 bytes that came, one more byte is announced; reading it fails without touching
    // the text.
    EXPECT_EQ(available, 1u);
    EXPECT_FALSE(cut.request->ReadData(part, available, read));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(part, page.substr(0, 10));
}

TEST(HttpRequest, RawHeadersStartAnewAtEachStatusLine) {
    Reply reply = Page("body");
    // An interim 100 block with its own header comes first, then a final status line ending in a
    // bare LF.
    reply.RawHead =
        "HTTP/1.1 100 Continue\r\nX-Early: 1\r\n\r\nHTTP/1.1 200 OK\nServer: lf-only\r\nContent-Length: "
        "4\r\n\r\n";
    LoopbackServer server([&reply](const RecordedRequest&) { return reply; });
    Handles handles(server.BaseUrl() + "/");
    ASSERT_TRUE(handles.request->Send());
    ASSERT_TRUE(handles.request->ReceiveResponse());
    EXPECT_EQ(handles.ReadAll(), std::make_pair(std::string("body"), true));
    // Only the last block survives, with every line ending normalised to CRLF. Header lookup
    // ignores case, and X-Early from the interim block is gone.
    EXPECT_EQ(handles.request->QueryRawHeaders(),
              "HTTP/1.1 200 OK\r\nServer: lf-only\r\nContent-Length: 4\r\n");
    EXPECT_EQ(handles.request->StatusCode(), 200);
    EXPECT_EQ(handles.request->ResponseHeader("server"), "lf-only");
    EXPECT_EQ(handles.request->ResponseHeader("X-Early"), std::nullopt);
}

TEST(HttpRequest, PutsHostAndThenExactlyTheGivenLinesOnTheWire) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    struct Case {
        const char* verb;
        std::string body;
        std::vector<std::string> expected;  // after Host
    };
    // Each case expects the header lines back in the order and spelling given, minus the blank
    // line. POST and PUT also get Content-Length even for an empty body; GET and DELETE with no
    // body get none. The 2 MiB case checks that a large body arrives whole as 2097152 bytes.
    const Case cases[] = {
        {"GET", "", {"X-One: 1", "x-two:2", "X-Empty:"}},
        {"POST", "a=1", {"X-One: 1", "x-two:2", "X-Empty:", "Content-Length: 3"}},
        {"PUT", "", {"X-One: 1", "x-two:2", "X-Empty:", "Content-Length: 0"}},
        {"POST",
         std::string(2 * 1024 * 1024, 'b'),
         {"X-One: 1", "x-two:2", "X-Empty:", "Content-Length: 2097152"}},
        {"DELETE", "", {"X-One: 1", "x-two:2", "X-Empty:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        Handles handles(server.BaseUrl() + "/w", c.verb);
        // The blank line between the first two headers is skipped rather than ending the block or
        // being refused.
        ASSERT_TRUE(handles.request->AddHeaders("X-One: 1\r\n\r\nx-two:2\r\nX-Empty:"));
        ASSERT_TRUE(handles.request->Send(c.body));
        RecordedRequest request = server.Requests().back();
        EXPECT_EQ(request.Method, c.verb);
        ASSERT_FALSE(request.HeaderLines.empty());
        EXPECT_EQ(request.HeaderLines[0], "Host: 127.0.0.1:" + std::to_string(server.Port()));
        EXPECT_EQ(LinesAfterHost(request), c.expected);
        EXPECT_EQ(request.Body, c.body);
    }
}

TEST(HttpRequest, RefusesHeaderLinesThatWouldBreakTheHead) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    Handles handles(server.BaseUrl() + "/");
    // The NUL case is built with an explicit length of 6, so the trailing zero byte stays part of
    // the text.
    const std::string bad[] = {"no colon",       ": no name",      "  : blank name",
                               "X-A: 1\nX-B: 2", "X-A: 1\rX-B: 2", std::string("X-A: \0", 6)};
    for (const std::string& block : bad) {
        SCOPED_TRACE(block);
        // Each bad block is preceded by a good line. The final request shows the good line was not
        // kept either, so a refused call adds nothing.
        EXPECT_FALSE(handles.request->AddHeaders("X-Good: 1\r\n" + block));
    }
    // An empty block is accepted and adds nothing; a tab inside a value is allowed.
    EXPECT_TRUE(handles.request->AddHeaders(""));
    EXPECT_TRUE(handles.request->AddHeaders("X-Tab:\tvalue"));
    ASSERT_TRUE(handles.request->Send());
    RecordedRequest request = server.Requests().back();
    EXPECT_EQ(LinesAfterHost(request), std::vector<std::string>{"X-Tab:\tvalue"});
}

TEST(HttpRequest, FollowsRedirectsAsTheServiceDoes) {
    // Every redirect points to /landing or to an ftp URL. /landing echoes method and body, so each
    // case's body shows what the last hop sent.
    LoopbackServer server([](const RecordedRequest& request) {
        const std::string& t = request.Target;
        if (t == "/post302") {
            return Page("", {{"Location", "/landing"}}, 302, "Found");
        }
        if (t == "/post307") {
            return Page("", {{"Location", "/landing"}}, 307, "Temporary Redirect");
        }
        if (t == "/see-other") {
            return Page("", {{"Location", "/landing"}}, 303, "See Other");
        }
        if (t == "/ftp") {
            return Page("", {{"Location", "ftp://127.0.0.1/"}}, 301, "Moved");
        }
        if (t == "/no-location") {
            return Page("three hundred", {}, 302, "Found");
        }
        if (t == "/not-modified") {
            return Page("", {{"Location", "/landing"}}, 304, "Not Modified");
        }
        return Page(request.Method + " " + request.Body);
    });
    struct Case {
        std::string target;
        const char* verb;
        bool received;
        int status;
        std::string body;
    };
    // 302 and 303 turn POST and PUT into a bodiless GET, while 307 keeps POST and its body. A
    // redirect to ftp fails the receive step. A 302 without Location and a 304 are returned as the
    // answer with their own body.
    const Case cases[] = {
        {"/post302", "POST", true, 200, "GET "},
        {"/post307", "POST", true, 200, "POST data"},
        {"/see-other", "PUT", true, 200, "GET "},
        {"/ftp", "GET", false, 0, ""},
        {"/no-location", "GET", true, 302, "three hundred"},
        {"/not-modified", "GET", true, 304, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Handles handles(server.BaseUrl() + c.target, c.verb);
        ASSERT_TRUE(handles.request->Send(std::string_view(c.verb) == "GET" ? "" : "data"));
        EXPECT_EQ(handles.request->ReceiveResponse(), c.received);
        if (c.received) {
            EXPECT_EQ(handles.request->StatusCode(), c.status);
            EXPECT_EQ(handles.ReadAll().first, c.body);
        }
    }
}

TEST(HttpRequest, FollowsExactlyTenRedirects) {
    // Each target /n redirects to /n+1 until /10 answers. Starting at /0 takes ten redirects;
    // starting at /-1 takes eleven.
    LoopbackServer server([](const RecordedRequest& request) {
        int n = std::stoi(request.Target.substr(1));
        return n < 10 ? Page("", {{"Location", "/" + std::to_string(n + 1)}}, 301, "Moved") : Page("landed");
    });
    Handles ten(server.BaseUrl() + "/0");
    ASSERT_TRUE(ten.request->Send());
    ASSERT_TRUE(ten.request->ReceiveResponse());
    EXPECT_EQ(ten.ReadAll().first, "landed");
    Handles eleven(server.BaseUrl() + "/-1");
    ASSERT_TRUE(eleven.request->Send());
    EXPECT_FALSE(eleven.request->ReceiveResponse());
    // The hops of each request went over one connection.
    EXPECT_EQ(server.ConnectionCount(), 2);
}

TEST(HttpRequest, RecordsTheUrlOfEveryHop) {
    LoopbackServer server([](const RecordedRequest& request) {
        // Parses the number between the slash and any query. In "/1?from=0", '?' sits at index 2,
        // so the length is 1 and the number is 1. In "/0", find returns npos, and npos - 1 takes
        // the rest of the text.
        int n = std::stoi(request.Target.substr(1, request.Target.find('?') - 1));
        return n < 2 ? Page("", {{"Location", "/" + std::to_string(n + 1) + "?from=" + std::to_string(n)}},
                            302, "Found")
                     : Page("landed");
    });
    struct Case {
        bool follow;
        std::vector<std::string> urls;
    } cases[] = {
        {true, {server.BaseUrl() + "/0", server.BaseUrl() + "/1?from=0", server.BaseUrl() + "/2?from=1"}},
        {false, {server.BaseUrl() + "/0"}},
    };
    for (const Case& c : cases) {
        Handles handles(server.BaseUrl() + "/0");
        // The list is empty before sending. After Send, without ReceiveResponse, it already holds
        // every hop, query strings included.
        EXPECT_TRUE(handles.request->RequestedUrls().empty());
        if (!c.follow) {
            handles.request->SetOption(http::kOptionDisableFeature, http::kDisableRedirects);
        }
        ASSERT_TRUE(handles.request->Send());
        EXPECT_EQ(handles.request->RequestedUrls(), c.urls) << c.follow;
    }
}

TEST(HttpRequest, RedirectsCanBeSwitchedOff) {
    LoopbackServer server([](const RecordedRequest&) {
        return Page("moved", {{"Location", "/x"}}, 302, "Found");
    });
    Handles handles(server.BaseUrl() + "/");
    // With redirects off, the 302 itself is the answer: its status, Location header and body are
    // all readable, and only one request is made.
    ASSERT_TRUE(handles.request->SetOption(http::kOptionDisableFeature, http::kDisableRedirects));
    ASSERT_TRUE(handles.request->Send());
    ASSERT_TRUE(handles.request->ReceiveResponse());
    EXPECT_EQ(handles.request->StatusCode(), 302);
    EXPECT_EQ(handles.request->ResponseHeader("location"), "/x");
    EXPECT_EQ(handles.ReadAll().first, "moved");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpRequest, CredentialsStayWithTheirServer) {
    LoopbackServer other([](const RecordedRequest&) { return Page("other"); });
    LoopbackServer server([&other](const RecordedRequest& request) {
        if (request.Target == "/away") {
            return Page("", {{"Location", other.BaseUrl() + "/"}}, 302, "Found");
        }
        return Page("", {{"Location", "/home"}}, 302, "Found");
    });
    Handles handles(server.BaseUrl() + "/away");
    // Basic is accepted and scheme value 2 is refused. The checks below show the Authorization
    // header reached the first server but was not sent after the redirect to the other one.
    ASSERT_TRUE(handles.request->SetCredentials(http::AuthTarget::Server, http::kAuthSchemeBasic, "u", "p"));
    EXPECT_FALSE(handles.request->SetCredentials(http::AuthTarget::Server, 2, "u", "p"));
    ASSERT_TRUE(handles.request->Send());
    EXPECT_EQ(server.Requests().back().Header("Authorization"), "Basic dTpw");
    EXPECT_EQ(other.Requests().back().Header("Authorization"), "");
}

TEST(HttpRequest, KnowsOnlyTheOptionsOfTheService) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    Handles handles(server.BaseUrl() + "/");
    // Only the listed option and value pairs are accepted; any other value or unknown option
    // number returns false.
    EXPECT_TRUE(handles.request->SetOption(http::kOptionEnableFeature, http::kEnableSslRevocation));
    EXPECT_FALSE(handles.request->SetOption(http::kOptionEnableFeature, 2));
    EXPECT_FALSE(handles.request->SetOption(http::kOptionDisableFeature, 0x100));
    EXPECT_FALSE(handles.request->SetOption(http::kOptionSecurityFlags, 0x1));
    EXPECT_FALSE(handles.request->SetOption(12345, 0));
}

TEST(HttpRequest, VerifiesCertificatesUnlessTheErrorsAreIgnored) {
    LoopbackServer server([](const RecordedRequest&) { return Page("secure"); }, LoopbackServer::Tls::On);
    Handles strict(server.BaseUrl() + "/");
    ASSERT_TRUE(strict.request->SetOption(http::kOptionSecurityFlags, 0));
    // Security flags of 0 with no trusted test authority make the handshake fail inside Send.
    EXPECT_FALSE(strict.request->Send());
    Handles lenient(server.BaseUrl() + "/");
    ASSERT_TRUE(lenient.request->Send());
    ASSERT_TRUE(lenient.request->ReceiveResponse());
    EXPECT_EQ(lenient.ReadAll().first, "secure");
}

TEST(HttpRequest, TrustsTheTestAuthorityThroughItsHookAndNoOtherOne) {
    LoopbackServer trusted([](const RecordedRequest&) { return Page("secure"); }, LoopbackServer::Tls::On);
    LoopbackServer unknown([](const RecordedRequest&) { return Page("secure"); },
                           LoopbackServer::Tls::UntrustedCa);
    // Trust in the test authority lasts while this object lives and covers every handle opened
    // meanwhile.
    const http::testing::ScopedTrustedTestCa trust(testsupport::TestCaPem());
    Handles good(trusted.BaseUrl() + "/");
    ASSERT_TRUE(good.request->SetOption(http::kOptionSecurityFlags, 0));
    ASSERT_TRUE(good.request->Send());
    ASSERT_TRUE(good.request->ReceiveResponse());
    EXPECT_EQ(good.ReadAll().first, "secure");
    Handles bad(unknown.BaseUrl() + "/");
    ASSERT_TRUE(bad.request->SetOption(http::kOptionSecurityFlags, 0));
    EXPECT_FALSE(bad.request->Send());
    // The unknown authority's server records no request, so the failure came before any request
    // line was sent.
    EXPECT_TRUE(unknown.Requests().empty());
}

// A store that knows one cookie for first.test and records what it is told.
class FakeHopCookies : public http::HopCookies {
public:
    // Records every URL it is asked about and has a cookie line only for URLs starting with the
    // first.test prefix.
    std::string CookieHeaderFor(std::string_view url) override {
        asked.emplace_back(url);
        return url.starts_with("http://first.test") ? "a=1; b=2" : "";
    }
    // Keeps each hop's Set-Cookie values together with that hop's URL.
    void TakeSetCookies(std::string_view url, const std::vector<std::string>& values) override {
        taken.emplace_back(std::string(url), values);
    }
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, std::vector<std::string>>> taken;
};

TEST(HttpRequest, HopCookiesGiveEachHopItsOwnCookieLineAndHearEachAnswer) {
    LoopbackServer server([](const RecordedRequest& request) {
        if (request.Header("Host") == "first.test") {
            return Page("", {{"Set-Cookie", "x=1; path=/"}, {"Location", "http://second.test/end"}}, 302,
                        "Found");
        }
        return Page("end", {{"Set-Cookie", "y=2"}, {"Set-Cookie", "z=3"}});
    });
    const std::string port = std::to_string(server.Port());
    // Routes both names on port 80 to the loopback server, which tells the hops apart by their
    // Host header.
    http::testing::ScopedConnectTo route(
        {"first.test:80:127.0.0.1:" + port, "second.test:80:127.0.0.1:" + port});
    FakeHopCookies cookies;
    Handles handles("http://first.test/start");
    handles.request->UseHopCookies(&cookies);
    // The caller's own lowercase cookie line is dropped from every hop. The store's line is
    // appended last as "Cookie:", and the second hop gets no cookie because the store returns an
    // empty line for it.
    ASSERT_TRUE(handles.request->AddHeaders("Accept: */*\r\ncookie: stale=1\r\nAccept-Language: zh"));
    ASSERT_TRUE(handles.request->Send());
    ASSERT_TRUE(handles.request->ReceiveResponse());
    EXPECT_EQ(handles.ReadAll().first, "end");

    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(LinesAfterHost(requests[0]),
              (std::vector<std::string>{"Accept: */*", "Accept-Language: zh", "Cookie: a=1; b=2"}));
    EXPECT_EQ(LinesAfterHost(requests[1]), (std::vector<std::string>{"Accept: */*", "Accept-Language: zh"}));
    // The URLs given to the store carry an explicit :80 even though the request URL had none.
    EXPECT_EQ(cookies.asked,
              (std::vector<std::string>{"http://first.test:80/start", "http://second.test:80/end"}));
    using Taken = std::pair<std::string, std::vector<std::string>>;
    EXPECT_EQ(cookies.taken, (std::vector<Taken>{{"http://first.test:80/start", {"x=1; path=/"}},
                                                 {"http://second.test:80/end", {"y=2", "z=3"}}}));
}

TEST(HttpRequest, AHopCookieValueWithAControlCharacterIsNotSent) {
    class Injecting : public http::HopCookies {
    public:
        // The value carries a CRLF and an extra header.
        std::string CookieHeaderFor(std::string_view) override { return "a=1\r\nHost: evil.test"; }
        void TakeSetCookies(std::string_view, const std::vector<std::string>&) override {}
    } cookies;
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    Handles handles(server.BaseUrl() + "/");
    handles.request->UseHopCookies(&cookies);
    ASSERT_TRUE(handles.request->Send());
    ASSERT_EQ(server.Requests().size(), 1u);
    // Only the Host line went out: the whole cookie line was dropped, not cut at the control
    // characters, and Send still succeeded.
    EXPECT_EQ(server.Requests()[0].HeaderLines.size(), 1u);
}

// Each hop's lines pass through the hook on their way out: it sees the hop's address and the lines of
// the hop before, and a line it breaks is not sent.
TEST(HttpRequest, HopHeadersAdjustEachHopsLinesAndDropALineMadeInvalid) {
    class Numbering : public http::HopHeaders {
    public:
        // Appends '+' to the Hop line at every hop, and the next hop starts from the adjusted
        // lines, so hop two sends "Hop: 0++". On the second call it rewrites Broken with a CRLF,
        // and that line is then left out.
        void AdjustForHop(std::string_view url, std::vector<std::string>& lines) override {
            seen.emplace_back(url);
            for (std::string& line : lines) {
                if (line.starts_with("Hop: ")) {
                    line += "+";
                }
                if (line.starts_with("Broken: ") && seen.size() == 2) {
                    line = "Broken: a\r\nHost: evil.test";
                }
            }
        }
        std::vector<std::string> seen;
    } hops;
    LoopbackServer server([](const RecordedRequest& request) {
        if (request.Target == "/start") {
            return Page("", {{"Location", "/end"}}, 302, "Found");
        }
        return Page("end");
    });
    Handles handles(server.BaseUrl() + "/start");
    handles.request->UseHopHeaders(&hops);
    ASSERT_TRUE(handles.request->AddHeaders("Hop: 0\r\nBroken: no\r\nAccept: */*"));
    ASSERT_TRUE(handles.request->Send());
    ASSERT_TRUE(handles.request->ReceiveResponse());
    EXPECT_EQ(handles.ReadAll().first, "end");

    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(LinesAfterHost(requests[0]),
              (std::vector<std::string>{"Hop: 0+", "Broken: no", "Accept: */*"}));
    EXPECT_EQ(LinesAfterHost(requests[1]), (std::vector<std::string>{"Hop: 0++", "Accept: */*"}));
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    EXPECT_EQ(hops.seen, (std::vector<std::string>{base + "/start", base + "/end"}));
}

TEST(HttpRequest, RequestsOfOnePoolShareOneKeptAliveConnection) {
    for (LoopbackServer::Tls tls : {LoopbackServer::Tls::Off, LoopbackServer::Tls::On}) {
        LoopbackServer server([](const RecordedRequest& request) { return Page(request.Target); }, tls);
        // Created in both passes; with TLS on, it lets the strict security flags set below pass
        // the handshake.
        const http::testing::ScopedTrustedTestCa trust(testsupport::TestCaPem());
        http::ConnectionPool pool;
        ASSERT_TRUE(pool.Valid());
        for (int i = 0; i < 3; ++i) {
            // All three requests name the same pool, so they share one connection and, with TLS
            // on, one handshake. The third request's first line after Host is "Connection:
            // keep-alive".
            Handles handles(server.BaseUrl() + "/" + std::to_string(i), "GET", 10000, &pool);
            ASSERT_TRUE(handles.request->SetOption(http::kOptionSecurityFlags, 0));
            ASSERT_TRUE(handles.request->Send());
            ASSERT_TRUE(handles.request->ReceiveResponse());
            EXPECT_EQ(handles.ReadAll().first, "/" + std::to_string(i));
        }
        EXPECT_EQ(server.ConnectionCount(), 1);
        EXPECT_EQ(server.HandshakeCount(), tls == LoopbackServer::Tls::On ? 1 : 0);
        ASSERT_EQ(server.Requests().size(), 3u);
        EXPECT_EQ(server.Requests()[2].HeaderLines.at(1), "Connection: keep-alive");
    }
}

TEST(HttpRequest, AConnectionTheServerClosedIsReplacedAndAGivenUpOneNotReused) {
    LoopbackServer server([](const RecordedRequest& request) {
        Reply reply = Page(request.Target);
        // After "/closing" the server closes its connection, so "/next" must open a second one
        // from the same pool.
        reply.CloseAfter = request.Target == "/closing";
        if (request.Target == "/slow") {
            // "/slow" trickles 2000 bytes, one every 10 ms, so the hook gets a turn while the
            // answer is still arriving.
            return testsupport::Trickled(Page(std::string(2000, 'x')), {1, 10ms});
        }
        return reply;
    });
    http::ConnectionPool pool;
    for (const char* target : {"/closing", "/next"}) {
        Handles handles(server.BaseUrl() + target, "GET", 10000, &pool);
        ASSERT_TRUE(handles.request->Send());
        ASSERT_TRUE(handles.request->ReceiveResponse());
        EXPECT_EQ(handles.ReadAll().first, target);
    }
    EXPECT_EQ(server.ConnectionCount(), 2);
    {
        Handles slow(server.BaseUrl() + "/slow", "GET", 10000, &pool);
        // The hook returns false at its first turn, which gives up the request. The connection it
        // held is not put back: "/after" opens a third one.
        EXPECT_FALSE(slow.request->Send({}, [] { return false; }));
        EXPECT_TRUE(slow.request->Abandoned());
    }
    Handles after(server.BaseUrl() + "/after", "GET", 10000, &pool);
    ASSERT_TRUE(after.request->Send());
    ASSERT_TRUE(after.request->ReceiveResponse());
    EXPECT_EQ(after.ReadAll().first, "/after");
    EXPECT_EQ(server.ConnectionCount(), 3);
}

TEST(HttpRequest, DecodesCompressedBodiesOnlyWhenAskedAndCountsTheLimitInDecodedBytes) {
    const std::string page(10000, 'p');
    // Ten thousand identical bytes compressed with gzip. "/broken" sends the first 10 compressed
    // bytes followed by 100 filler bytes.
    const std::string gzip = testsupport::Compressed(page, testsupport::Encoding::Gzip);
    LoopbackServer server([&](const RecordedRequest& request) {
        if (request.Target == "/broken") {
            return Page(gzip.substr(0, 10) + std::string(100, '\x7f'), {{"Content-Encoding", "gzip"}});
        }
        return Page(gzip, {{"Content-Encoding", "gzip"}});
    });
    Handles raw(server.BaseUrl() + "/");
    ASSERT_TRUE(raw.request->Send());
    ASSERT_TRUE(raw.request->ReceiveResponse());
    // Without DecodeContent the compressed bytes come through untouched.
    EXPECT_EQ(raw.ReadAll().first, gzip);

    Handles decoded(server.BaseUrl() + "/");
    decoded.request->DecodeContent();
    ASSERT_TRUE(decoded.request->Send());
    ASSERT_TRUE(decoded.request->ReceiveResponse());
    EXPECT_EQ(decoded.ReadAll().first, page);

    Handles limited(server.BaseUrl() + "/");
    limited.request->DecodeContent();
    // The limit counts decoded bytes: 100 of the 10000 'p' characters, not 100 compressed bytes.
    limited.request->LimitBody(100);
    ASSERT_TRUE(limited.request->Send());
    ASSERT_TRUE(limited.request->ReceiveResponse());
    EXPECT_EQ(limited.ReadAll().first, page.substr(0, 100));

    Handles broken(server.BaseUrl() + "/broken");
    broken.request->DecodeContent();
    ASSERT_TRUE(broken.request->Send());
    ASSERT_TRUE(broken.request->ReceiveResponse());
    // The undecodable body is reported by its own query, and the very first read fails with
    // nothing read.
    EXPECT_TRUE(broken.request->BodyUndecodable());
    EXPECT_EQ(broken.ReadAll(), std::make_pair(std::string(), false));
}

TEST(HttpRequest, SendsCookiesSetDuringRedirectsOnlyWithTheCookieEngine) {
    LoopbackServer server([](const RecordedRequest& request) {
        if (request.Target == "/set") {
            return Page("", {{"Set-Cookie", "k=v; path=/"}, {"Location", "/get"}}, 302, "Found");
        }
        return Page(request.Header("Cookie"));
    });
    // The default handle has cookies off, so the cookie set on the 302 is missing when /get echoes
    // its Cookie header.
    Handles off(server.BaseUrl() + "/set");
    ASSERT_TRUE(off.request->Send());
    ASSERT_TRUE(off.request->ReceiveResponse());
    EXPECT_EQ(off.ReadAll().first, "");

    Handles on(server.BaseUrl() + "/set");
    // Replaces the request with one that keeps the cookie engine on; the old request is destroyed
    // by this reassignment, before the connection.
    on.request = http::Request::Open(*on.connection, "GET", "/set", false);
    ASSERT_TRUE(on.request->SetOption(http::kOptionSecurityFlags, 0x3300));
    ASSERT_TRUE(on.request->Send());
    ASSERT_TRUE(on.request->ReceiveResponse());
    EXPECT_EQ(on.ReadAll().first, "k=v");
}

TEST(HttpRequest, ConnectToRulesReachEveryHandle) {
    LoopbackServer server([](const RecordedRequest& request) { return Page(request.Header("Host")); });
    // The name resolves to the loopback port for every handle while the rule object lives. The
    // echoed Host header keeps the name without the default port 80.
    http::testing::ScopedConnectTo route({"search.invalid:80:127.0.0.1:" + std::to_string(server.Port())});
    Handles handles("http://search.invalid/s");
    ASSERT_TRUE(handles.request->Send());
    ASSERT_TRUE(handles.request->ReceiveResponse());
    EXPECT_EQ(handles.ReadAll().first, "search.invalid");
}

// A byte every 10 ms: 2,000 bytes take 20 s.
Reply Slow(std::string body = std::string(2000, 'x')) {
    // The pacing pair goes to Trickled unchanged; other tests pass their own pairs for larger
    // chunks.
    return testsupport::Trickled(Page(std::move(body)), {1, 10ms});
}

TEST(HttpRequest, AWaitingRequestGivesTheHookATurnEverySliceAndEndsWhenItSaysSo) {
    const Reply slow = Slow();
    LoopbackServer server([&slow](const RecordedRequest&) { return slow; });
    Handles handles(server.BaseUrl() + "/");
    int turns = 0;
    // The hook returns true, true, then false, so the third turn ends the wait and Send fails.
    EXPECT_FALSE(handles.request->Send({}, [&turns] { return ++turns < 3; }));
    EXPECT_TRUE(handles.request->Abandoned());
    EXPECT_EQ(turns, 3);
    EXPECT_FALSE(handles.request->ReceiveResponse());
    EXPECT_FALSE(handles.request->QueryRawHeaders().has_value());
    // The server stopped before sending all of the answer, so the request did not wait for it to
    // finish.
    EXPECT_LT(server.BytesSent(), testsupport::WireBytes(slow).size());
}

// Whatever the phase, and over every hop together, the request ends as one that got no answer.
TEST(HttpRequest, AWholeRequestEndsAtItsLimitAsOneThatGotNoAnswer) {
    // Limits the whole request, redirect hops included, to 300 ms while this object lives.
    const platform::http::testing::ScopedWholeRequestLimit limit(300ms);
    const Reply inHead = Slow();
    // 100000 bytes at 64 per 10 ms take about 15.6 s, far past the 300 ms limit.
    const Reply inBody = testsupport::Trickled(Page(std::string(100000, 'x')), {64, 10ms});
    LoopbackServer server([&](const RecordedRequest& request) {
        if (request.Target == "/hop") {
            return Page("", {{"Location", "/body"}}, 302, "Found");
        }
        return request.Target == "/head" ? inHead : inBody;
    });
    for (const char* target : {"/head", "/body", "/hop"}) {
        SCOPED_TRACE(target);
        Handles handles(server.BaseUrl() + target);
        // The limit never fails Send or counts as abandoning; it shows up only as a failed
        // receive.
        EXPECT_TRUE(handles.request->Send());
        EXPECT_FALSE(handles.request->Abandoned());
        EXPECT_FALSE(handles.request->ReceiveResponse());
    }
    // Four requests reached the server: "/head", "/body", and "/hop" plus its redirect to "/body".
    EXPECT_EQ(server.Requests().size(), 4u);
    EXPECT_LT(server.BytesSent(), testsupport::WireBytes(inBody).size());
}

// The caller's own time (a nested search, say) is not the server's. The answer's second half comes
// after 1.5 s; the hook holds the thread for 1.2 s at its first turn. Counted, that time would pass
// both the whole-request limit of 1 s and the "no progress for 1 s" limit before the second half.
TEST(HttpRequest, TimeSpentInTheHookCountsAgainstNoLimit) {
    const platform::http::testing::ScopedWholeRequestLimit limit(1s);
    // The first 1600 bytes come at once and the rest 1.5 s later, so both limits would trip if the
    // hook's 1.2 s counted.
    const Reply answer = testsupport::Trickled(Page(std::string(3000, 'x')), {1600, 1500ms});
    LoopbackServer server([&answer](const RecordedRequest&) { return answer; });
    // The 1000 ms timeouts act as the per-step limit the header comment calls "no progress for 1
    // s".
    Handles handles(server.BaseUrl() + "/", "GET", 1000);
    int turns = 0;
    ASSERT_TRUE(handles.request->Send({}, [&turns] {
        // Sleeps only on the first turn and always asks to keep waiting, so every byte must still
        // arrive.
        if (++turns == 1) {
            std::this_thread::sleep_for(1200ms);
        }
        return true;
    }));
    ASSERT_TRUE(handles.request->ReceiveResponse());
    EXPECT_EQ(handles.ReadAll(), std::make_pair(std::string(3000, 'x'), true));
}

}  // namespace
