// WebRequest against loopback servers: the method's verb and the request body. POST's content type,
// body bytes over body text, a large body, and HEAD.
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/loopback_server.h"
#include "tests/support/web_request_fixtures.h"

namespace {

using namespace testsupport;
using namespace web;

// The server answers each request with its own verb as the page, so every case checks both the
// verb that went over the wire and the page that came back. Numbers outside the named methods,
// such as 9 and -1, are expected to go out as GET.
TEST(WebRequest, SendsTheVerbOfEachMethod) {
    LoopbackServer server([](const RecordedRequest& request) { return Page(request.Method); });
    // Each pair is a raw method number and the verb the server should see.
    const std::pair<int, std::string> cases[] = {
        {0, "GET"},    {1, "POST"},  {2, "HEAD"},    {3, "PUT"}, {4, "OPTIONS"},
        {5, "DELETE"}, {6, "TRACE"}, {7, "CONNECT"}, {9, "GET"}, {-1, "GET"},
    };
    for (const auto& [method, verb] : cases) {
        SCOPED_TRACE(method);
        WebRequestOptions options;
        // Casting a plain int to the enum is how out-of-range numbers such as 9 and -1 reach
        // WebRequest.
        options.Method = static_cast<RequestMethod>(method);
        WebRequestOutputs out;
        std::string text = WebRequest(server.BaseUrl() + "/m", options, &out);
        // One server serves every case, so back() is the request this iteration just sent.
        EXPECT_EQ(server.Requests().back().Method, verb);
        EXPECT_EQ(out.StatusText, "200 OK");
        // A HEAD answer carries no body, so the page is empty even though the server built "HEAD"
        // as its page.
        EXPECT_EQ(text, verb == "HEAD" ? "" : verb);
    }
}

TEST(WebRequest, PostAddsTheContentTypeLineUnlessTheCallerGaveOne) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    WebRequestOptions options;
    options.Method = RequestMethod::Post;
    options.BodyText = "a=1&b=2";
    WebRequest(server.BaseUrl() + "/post", options);
    RecordedRequest request = server.Requests().back();
    EXPECT_EQ(request.Body, "a=1&b=2");
    // The form content type is expected as the fifth line after Host, inserted at index 4 of the
    // default lines.
    std::vector<std::string> expected = kDefaultLines;
    expected.insert(expected.begin() + 4, "Content-Type: application/x-www-form-urlencoded");
    std::vector<std::string> lines = AfterHost(request);
    // libcurl tells the length of the body, as the system's service does.
    std::erase(lines, "Content-Length: 7");
    EXPECT_EQ(lines, expected);

    // The lower-case name still counts as the caller's Content-Type. No default line is added, and
    // the caller's line comes first after Host.
    options.ExtraHeaders = "content-type: text/plain";
    WebRequest(server.BaseUrl() + "/post", options);
    request = server.Requests().back();
    EXPECT_EQ(request.Header("Content-Type"), "text/plain");
    EXPECT_EQ(AfterHost(request)[0], "Content-Type: text/plain");
}

TEST(WebRequest, BodyBytesWinOverBodyText) {
    LoopbackServer server([](const RecordedRequest&) { return Page("ok"); });
    WebRequestOptions options;
    options.Method = RequestMethod::Put;
    options.BodyText = "text";
    // The explicit length 6 keeps the embedded NUL; a plain literal would stop at "by".
    options.BodyBytes = std::string("by\0tes", 6);
    WebRequest(server.BaseUrl(), options);
    EXPECT_EQ(server.Requests().back().Body, std::string("by\0tes", 6));
    options.BodyBytes.clear();
    // With both bodies cleared and the method set back to GET, nothing is sent as a body and no
    // Content-Length line is expected.
    options.BodyText.clear();
    options.Method = RequestMethod::Get;
    WebRequest(server.BaseUrl(), options);
    EXPECT_EQ(server.Requests().back().Body, "");
    EXPECT_EQ(server.Requests().back().Header("Content-Length"), "");
}

// The server answers with the number of body bytes it received, so the page equals 3145728 (3 ×
// 1024 × 1024) only if the whole body arrived.
TEST(WebRequest, LargePostBodyGoesWithoutExpectContinue) {
    LoopbackServer server(
        [](const RecordedRequest& request) { return Page(std::to_string(request.Body.size())); });
    WebRequestOptions options;
    options.Method = RequestMethod::Post;
    options.BodyBytes = std::string(3 * 1024 * 1024, 'b');
    EXPECT_EQ(WebRequest(server.BaseUrl(), options), std::to_string(options.BodyBytes.size()));
    // An empty Expect header means the body went at once, without waiting for a 100 Continue.
    EXPECT_EQ(server.Requests().back().Header("Expect"), "");
}

TEST(WebRequest, HeadReadsNoBodyButFillsTheHeaders) {
    LoopbackServer server([](const RecordedRequest&) { return Page("body"); });
    WebRequestOptions options;
    options.Method = RequestMethod::Head;
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl(), options, &out), "");
    EXPECT_EQ(out.StatusText, "200 OK");
    // The headers come back one line each with CRLF, without the closing blank line.
    // Content-Length 4 is the length of "body", which HEAD never reads.
    EXPECT_EQ(out.ResponseHeaders, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n");
    EXPECT_EQ(out.ResponseBytes, "");
}

}  // namespace
