// Status texts. The sources are UTF-8; the window takes program text.
#include "search/status_texts.h"

#include "platform/codepage.h"
#include "search/text_to_integer.h"
#include "web/web_messages.h"

namespace search {

using platform::codepage::Utf8ToText;

namespace {

// The program's own words for a failure: the engine's message, or the server's status code alone.
std::string FailureWords(const web::WebRequestOutputs& outputs) {
    // The engine's message wins whenever its failure has one.
    if (const std::string_view message = web::MessageOf(outputs.Failure); !message.empty()) {
        return Utf8ToText(message);
    }
    // Only an answer with no failure and a three-digit status shows the number alone: 503 gives
    // "503". A status of 0, when nothing arrived, falls through to "无应答".
    if (outputs.Failure == web::RequestFailure::None && outputs.HttpStatus >= 100 &&
        outputs.HttpStatus <= 999) {
        return NumberText(outputs.HttpStatus);
    }
    return Utf8ToText("无应答");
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
    // For page 7 as the run's 2nd of 5 pages this gives "正在获取第7页（第2页/共5页）…". Without `pagesInRun`
    // it gives "正在获取第7页（第2页）…".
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

std::string FailedPageText(std::int64_t page, const web::WebRequestOutputs& outputs, std::int64_t rowCount) {
    // FailureWords is already program text, so only the UTF-8 pieces on either side are converted.
    // Converting the joined string would run that text through the conversion a second time.
    return Utf8ToText("第" + NumberText(page) + "页获取失败（") + FailureWords(outputs) +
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
    // `lastPageText` is already program text, so only the suffix is converted before the two are
    // joined.
    return std::string(lastPageText) + Utf8ToText("  已停止获取");
}

// The text names the page the service answered with its verification page and tells the user to
// try again later. It is shown when the run stopped there.
std::string VerificationPageText(std::int64_t page, std::int64_t rowCount) {
    return Utf8ToText("第" + NumberText(page) + "页被百度要求安全验证，已停止获取，请稍后再试，以上共计" +
                      NumberText(rowCount) + "个结果!");
}

}  // namespace search
