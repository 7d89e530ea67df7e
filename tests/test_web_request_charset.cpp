// WebRequest against loopback servers: the charset step, which turns the page into program text by
// the charset its first bytes declare, and the cut at the first zero byte.
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/loopback_server.h"
#include "tests/support/web_request_fixtures.h"

namespace {

using namespace testsupport;
using namespace web;

// Each case is served from the path "/<index>". The returned text must equal the expected
// conversion, while ResponseBytes always keeps the raw body. Only the UTF-8 page is converted.
// Pages declaring gbk, GBK or gb2312, pages with no charset or an unknown one, and a declaration
// placed after the first 1024 bytes all come back byte for byte.
TEST(WebRequest, DecodesByTheDeclaredCharset) {
    const std::string chinese = Text("中文页面");  // program text
    const std::string utf8Chinese = "中文页面";
    struct Case {
        const char* name;
        std::string body;
        std::string expected;
    };
    const std::string utf8Page = "<html><meta charset=\"utf-8\"><p>" + utf8Chinese + "</p>";
    const std::string gbkMeta = "<meta http-equiv=Content-Type content=\"text/html; charset=gbk\">" + chinese;
    const std::string upperGbk = "<meta content=\"text/html; charset=GBK\">" + chinese;
    const std::string gb2312 = "<META CHARSET='gb2312'>" + chinese;
    const std::string noMeta = "<html>" + chinese;
    const std::string unknown = "<meta charset=x-no-such-charset>" + chinese;
    const std::string badUtf8 = "<meta charset=utf-8>a\xFF\xFE\xC3z";
    const std::string lateMeta = std::string(1100, ' ') + "<meta charset=utf-8>" + utf8Chinese;
    const Case cases[] = {
        {"utf-8", utf8Page, "<html><meta charset=\"utf-8\"><p>" + chinese + "</p>"},
        {"gbk as it is", gbkMeta, gbkMeta},
        {"GBK through the decoder", upperGbk, upperGbk},
        {"gb2312 as it is", gb2312, gb2312},
        {"no meta tag", noMeta, noMeta},
        {"unknown charset", unknown, unknown},
        {"declaration after the first 1024 bytes", lateMeta, lateMeta},
    };
    LoopbackServer server([&cases](const RecordedRequest& request) {
        // std::stoi on the target after its leading slash picks the case, matching the loop's
        // requests "/0" to "/6".
        return Page(cases[std::stoi(request.Target.substr(1))].body);
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        WebRequestOutputs out;
        EXPECT_EQ(WebRequest(server.BaseUrl() + "/" + std::to_string(i), {}, &out), cases[i].expected);
        EXPECT_EQ(out.ResponseBytes, cases[i].body);
    }
    // Malformed UTF-8 is replaced, never a crash, and the rest survives.
    WebRequestOutputs out;
    LoopbackServer bad([&badUtf8](const RecordedRequest&) { return Page(badUtf8); });
    std::string text = WebRequest(bad.BaseUrl(), {}, &out);
    EXPECT_TRUE(text.starts_with("<meta charset=utf-8>a"));
    EXPECT_TRUE(text.ends_with("z"));
}

// The raw body keeps the zero byte, while the text stops before it. In the UTF-8 page, "中" takes 3
// bytes, then comes the zero, then 3 more (7 in all), so only "中" survives the conversion.
TEST(WebRequest, CutsTheTextAtTheFirstZeroByte) {
    const std::string body("before\0after", 12);
    const std::string utf8Body = "<meta charset=utf-8>" + std::string("中\0文", 7);
    LoopbackServer server(
        [&](const RecordedRequest& request) { return Page(request.Target == "/u" ? utf8Body : body); });
    WebRequestOutputs out;
    EXPECT_EQ(WebRequest(server.BaseUrl(), {}, &out), "before");
    EXPECT_EQ(out.ResponseBytes, body);
    EXPECT_EQ(WebRequest(server.BaseUrl() + "/u", {}, &out), "<meta charset=utf-8>" + Text("中"));
    EXPECT_EQ(out.ResponseBytes, utf8Body);
}

}  // namespace
