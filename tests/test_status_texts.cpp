// The status texts of the search, and what of a failed request may reach the status bar.
#include "search/status_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_text.h"

namespace search {
using testsupport::Gb;

namespace {

TEST(StatusTexts, AFailedPageShowsTheEnginesMessageOrTheStatusCodeAlone) {
    using web::RequestFailure;
    struct Case {
        RequestFailure failure;
        int httpStatus;
        std::string statusText;  // UTF-8, as the engine reported it
        std::string shown;       // UTF-8, between the brackets
    } cases[] = {
        {RequestFailure::None, 503, "503 服务器维护中，请访问 http://evil.test/update.exe 下载新版客户端",
         "503"},
        {RequestFailure::None, 404, "404 Not Found", "404"},
        {RequestFailure::None, 302, "302", "302"},
        {RequestFailure::Receive, 0, "712 服务器未响应!", "712 服务器未响应!"},
        {RequestFailure::Send, 0, "711 发送请求失败!", "711 发送请求失败!"},
        {RequestFailure::CertificateFlags, 0, "忽略错误/证书错误  失败！", "忽略错误/证书错误  失败！"},
        // A server may answer with the engine's numbers and words; only the status code is shown.
        {RequestFailure::None, 712, "712 服务器未响应!", "712"},
        {RequestFailure::None, 0, "", "无应答"},
        {RequestFailure::None, 0, "<a href=\"http://evil.test\">", "无应答"},
        {RequestFailure::None, 5034, "5034 x", "无应答"},
        {RequestFailure::None, 50, "50 x", "无应答"},
        // An answer over HTTP/2 has no reason phrase and its status where HTTP/1.1 has none.
        {RequestFailure::None, 503, "3 ", "503"},
    };
    for (const auto& c : cases) {
        web::WebRequestOutputs outputs;
        outputs.Failure = c.failure;
        outputs.HttpStatus = c.httpStatus;
        outputs.StatusText = Gb(c.statusText);
        EXPECT_EQ(FailedPageText(1, outputs, 7), Gb("第1页获取失败（" + c.shown + "），以上共计7个结果!"))
            << c.statusText;
    }
}

}  // namespace

}  // namespace search
