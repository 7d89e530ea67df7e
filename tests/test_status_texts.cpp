// The status texts of the search, and what of a failed request may reach the status bar.
#include "search/status_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_text.h"

namespace search {
using testsupport::Gb;

namespace {

TEST(StatusTexts, AFailedPageShowsTheEnginesMessageOrTheStatusCodeAlone) {
    struct Case {
        std::string statusText;  // UTF-8
        std::string shown;       // UTF-8, between the brackets
    } cases[] = {
        {"503 服务器维护中，请访问 http://evil.test/update.exe 下载新版客户端", "503"},
        {"404 Not Found", "404"},
        {"302", "302"},
        {"712 服务器未响应!", "712 服务器未响应!"},
        {"711 发送请求失败!", "711 发送请求失败!"},
        {"忽略错误/证书错误  失败！", "忽略错误/证书错误  失败！"},
        // A server may answer with the engine's numbers; only the exact messages are the engine's.
        {"712 服务器未响应! http://evil.test", "712"},
        {"", "无应答"},
        {"<a href=\"http://evil.test\">", "无应答"},
        {"5034 x", "无应答"},
        {"50 x", "无应答"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailedPageText(1, Gb(c.statusText), 7),
                  Gb("第1页获取失败（" + c.shown + "），以上共计7个结果!"))
            << c.statusText;
    }
}

}  // namespace

}  // namespace search
