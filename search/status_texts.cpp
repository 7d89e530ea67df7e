// Status texts. The sources are UTF-8; the window takes program text. The engine's message is
// program text already and joins the converted pieces as it is.
#include "search/status_texts.h"

#include "platform/codepage.h"
#include "search/text_to_integer.h"

using platform::codepage::Utf8ToText;

std::string CustomSiteMissingText() {
    return Utf8ToText("请输入自定义网址！！！！！！");
}

std::string PageTotalsText(std::int64_t resultCount, std::int64_t rowCount) {
    return Utf8ToText("本次获取到" + NumberText(resultCount) + "个结果，以上共计" + NumberText(rowCount) +
                      "个结果!");
}

std::string FailedPageText(std::int64_t page, std::string_view engineMessage, std::int64_t rowCount) {
    const std::string message = engineMessage.empty() ? Utf8ToText("无应答") : std::string(engineMessage);
    return Utf8ToText("第" + NumberText(page) + "页获取失败（") + message +
           Utf8ToText("），以上共计" + NumberText(rowCount) + "个结果!");
}

std::string VerificationPageText(std::int64_t page, std::int64_t rowCount) {
    return Utf8ToText("第" + NumberText(page) + "页被百度要求安全验证，已停止获取，请稍后再试，以上共计" +
                      NumberText(rowCount) + "个结果!");
}
