// Status texts. The sources are UTF-8; the window takes program text. The engine's message is
// program text already and joins the converted pieces as it is.
#include "search/status_texts.h"

#include <algorithm>
#include <vector>

#include "platform/codepage.h"
#include "search/text_to_integer.h"
#include "text/decimal_digits.h"
#include "web/web_messages.h"

namespace search {

using platform::codepage::Utf8ToText;

namespace {

constexpr std::size_t kStatusCodeLength = 3;

bool IsEngineMessage(std::string_view statusText) {
    static const std::vector<std::string> kMessages = [] {
        std::vector<std::string> messages;
        for (std::string_view message : web::kEngineMessages) {
            messages.push_back(Utf8ToText(message));
        }
        return messages;
    }();
    return std::find(kMessages.begin(), kMessages.end(), statusText) != kMessages.end();
}

// "503" of "503 Service Unavailable"; empty when the text does not start with a status code.
std::string_view StatusCode(std::string_view statusText) {
    const std::string_view code = statusText.substr(0, kStatusCodeLength);
    const bool isCode = code.size() == kStatusCodeLength &&
                        text::ReadDigits(code).Length == kStatusCodeLength &&
                        (statusText.size() == kStatusCodeLength || statusText[kStatusCodeLength] == ' ');
    return isCode ? code : std::string_view();
}

// The program's own words for a failure: the engine's message, or the server's status code.
std::string FailureWords(std::string_view statusText) {
    if (IsEngineMessage(statusText)) {
        return std::string(statusText);
    }
    const std::string_view code = StatusCode(statusText);
    return code.empty() ? Utf8ToText("无应答") : std::string(code);
}

}  // namespace

std::string CustomSiteMissingText() {
    return Utf8ToText("请输入自定义网址！！！！！！");
}

std::string PageProgressText(std::int64_t page) {
    return Utf8ToText("正在获取第" + NumberText(page) + "页…");
}

std::string RunPageProgressText(std::int64_t page, std::int64_t pageOfRun,
                                std::optional<std::int64_t> pagesInRun) {
    const std::string ofRun = pagesInRun ? "/共" + NumberText(*pagesInRun) + "页" : std::string();
    return Utf8ToText("正在获取第" + NumberText(page) + "页（第" + NumberText(pageOfRun) + "页" + ofRun +
                      "）…");
}

std::string PauseCountdownText(std::int64_t seconds, std::int64_t nextPage) {
    return Utf8ToText("等待" + NumberText(seconds) + "秒后获取第" + NumberText(nextPage) + "页…");
}

std::string PageTotalsText(std::int64_t resultCount, std::int64_t rowCount) {
    return Utf8ToText("本次获取到" + NumberText(resultCount) + "个结果，以上共计" + NumberText(rowCount) +
                      "个结果!");
}

std::string FailedPageText(std::int64_t page, std::string_view statusText, std::int64_t rowCount) {
    return Utf8ToText("第" + NumberText(page) + "页获取失败（") + FailureWords(statusText) +
           Utf8ToText("），以上共计" + NumberText(rowCount) + "个结果!");
}

std::string StoppedPageText(std::int64_t page, std::int64_t rowCount) {
    return Utf8ToText("第" + NumberText(page) + "页已停止获取，以上共计" + NumberText(rowCount) + "个结果!");
}

std::string NotAResultPageText(std::int64_t page, std::int64_t rowCount) {
    return Utf8ToText("第" + NumberText(page) + "页不是结果页，已停止获取，以上共计" + NumberText(rowCount) +
                      "个结果!");
}

std::string SameAsPreviousPageText(std::int64_t page, std::int64_t rowCount) {
    return Utf8ToText("第" + NumberText(page) + "页与上一页相同，已无更多结果，以上共计" +
                      NumberText(rowCount) + "个结果!");
}

std::string RunStoppedText(std::string_view lastPageText) {
    return std::string(lastPageText) + Utf8ToText("  已停止获取");
}

std::string VerificationPageText(std::int64_t page, std::int64_t rowCount) {
    return Utf8ToText("第" + NumberText(page) + "页被百度要求安全验证，已停止获取，请稍后再试，以上共计" +
                      NumberText(rowCount) + "个结果!");
}

}  // namespace search
