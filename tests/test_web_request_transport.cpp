// WebRequest's options for callers that need a browser's transport: compressed answers decoded
// before the charset step, certificates verified, a kept connection, and each hop's cookies from the
// caller's store. Left out, the engine behaves as it always has.
#include <gtest/gtest.h>

#include "platform/http_connect_to.h"
#include "platform/http_connection_pool.h"
#include "platform/http_hop_cookies.h"
#include "platform/http_trusted_test_ca.h"
#include "tests/support/compressed_body.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_certificates.h"
#include "tests/support/web_request_fixtures.h"
#include "web/web_messages.h"
#include "web/web_request.h"

namespace {

using namespace testsupport;
using namespace web;

// "中文" in GBK, declared by the page's meta tag.
const std::string kGbkPage = "<meta charset=\"gbk\"><p>\xD6\xD0\xCE\xC4</p>";

// Each pass compresses the same GBK page, so both encodings must come back as the same decoded
// text. This shows decoding happens before the meta charset is applied.
TEST(WebRequestTransport, ACompressedAnswerIsDecodedBeforeItsCharsetOnlyWhenAsked) {
    for (Encoding encoding : {Encoding::Gzip, Encoding::Deflate}) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string compressed = Compressed(kGbkPage, encoding);
        LoopbackServer server([&](const RecordedRequest&) {
            // The Content-Encoding value is the encoding's own name, the label the decoding
            // request is expected to act on.
            return Page(compressed, {{"Content-Encoding", EncodingName(encoding)}});
        });
        WebRequestOptions options;
        options.DecodeContent = true;
        WebRequestOutputs outputs;
        EXPECT_EQ(WebRequest(server.BaseUrl() + "/", options, &outputs),
                  Text("<meta charset=\"gbk\"><p>中文</p>"));
        EXPECT_EQ(outputs.StatusText, "200 OK");

        // The second request uses empty options on the same server and must hand back the
        // compressed bytes exactly as served. So without DecodeContent, nothing is decoded.
        WebRequestOutputs rawOutputs;
        WebRequest(server.BaseUrl() + "/", {}, &rawOutputs);
        EXPECT_EQ(rawOutputs.ResponseBytes, compressed);
        // The engine's own default line, untouched.
        EXPECT_EQ(server.Requests().back().Header("Accept-Encoding"), "gbk, GB2312");
    }
}

TEST(WebRequestTransport, ABodyThatDoesNotDecodeFailsTheReadWithNoText) {
    // Only the first ten bytes of the real gzip stream are kept, followed by 64 bytes of 0x7F, so
    // decoding must fail partway through the body.
    const std::string broken = Compressed(kGbkPage, Encoding::Gzip).substr(0, 10) + std::string(64, '\x7f');
    LoopbackServer server([&](const RecordedRequest&) {
        return Page(broken, {{"Content-Encoding", "gzip"}});
    });
    WebRequestOptions options;
    options.DecodeContent = true;
    WebRequestOutputs outputs;
    // A failed decode gives empty text and the read-failure status, and ResponseBytes is empty
    // too, so the undecodable bytes are not handed back in place of an answer.
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/", options, &outputs), "");
    EXPECT_EQ(outputs.StatusText, Text(kMsgRead));
    EXPECT_EQ(outputs.ResponseBytes, "");
}

// The server's certificate comes from an authority other than the test CA trusted below, so
// verification must fail at the handshake. The server then records no request, and the cookie in
// SendCookies never went out.
TEST(WebRequestTransport, AVerifyingRequestRefusesAnUnknownAuthorityAndSendsNothing) {
    LoopbackServer server([](const RecordedRequest&) { return Page("secret"); },
                          LoopbackServer::Tls::UntrustedCa);
    const platform::http::testing::ScopedTrustedTestCa trust(TestCaPem());
    WebRequestOptions options;
    options.VerifyCertificates = true;
    options.SendCookies = "BAIDUID=1";
    WebRequestOutputs outputs;
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/", options, &outputs), "");
    EXPECT_EQ(outputs.StatusText, Text(kMsgSend));
    EXPECT_TRUE(server.Requests().empty());
    // Without the option, as before, any certificate is taken.
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/"), "secret");
}

// All three requests share one pool, and each answer echoes its own target. One connection and one
// handshake on the server mean the second and third requests reused the first verified connection.
TEST(WebRequestTransport, RequestsWithOnePoolKeepOneConnection) {
    LoopbackServer server([](const RecordedRequest& request) { return Page(request.Target); },
                          LoopbackServer::Tls::On);
    const platform::http::testing::ScopedTrustedTestCa trust(TestCaPem());
    platform::http::ConnectionPool pool;
    WebRequestOptions options;
    options.VerifyCertificates = true;
    options.Connections = &pool;
    for (const char* target : {"/1", "/2", "/3"}) {
        EXPECT_EQ(WebRequest(server.BaseUrl() + target, options), target);
    }
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(server.HandshakeCount(), 1);
}

// The store answers "store=1" for every URL and records every Set-Cookie value it is handed.
TEST(WebRequestTransport, HopCookiesReplaceTheCookiesTheCallerSends) {
    class OneCookie : public platform::http::HopCookies {
    public:
        std::string CookieHeaderFor(std::string_view) override { return "store=1"; }
        void TakeSetCookies(std::string_view, const std::vector<std::string>& values) override {
            taken.insert(taken.end(), values.begin(), values.end());
        }
        std::vector<std::string> taken;
    } cookies;
    LoopbackServer server([](const RecordedRequest&) { return Page("ok", {{"Set-Cookie", "n=v; path=/"}}); });
    WebRequestOptions options;
    options.Cookies = &cookies;
    options.SendCookies = "caller=1";
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/", options), "ok");
    // The store's cookie is sent instead of "caller=1", so SendCookies goes unused when Cookies is
    // set.
    EXPECT_EQ(server.Requests().at(0).Header("Cookie"), "store=1");
    // The Set-Cookie value reaches the store whole, its path attribute included.
    EXPECT_EQ(cookies.taken, std::vector<std::string>{"n=v; path=/"});
}

}  // namespace
