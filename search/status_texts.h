// The texts the search writes to the status bar, in program text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "web/web_request.h"

namespace search {

// "请输入自定义网址！！！！！！": the custom source was chosen without a site.
std::string CustomSiteMissingText();

// "正在获取第N页…": before the request of a manual search's page.
std::string PageProgressText(std::int64_t page);

// "正在获取第N页（第k页/共m页）…": before each page request of an automatic run, the run's
// `pageOfRun`-th page of `pagesInRun`; without "/共m页" when the run's length is not known.
std::string RunPageProgressText(std::int64_t page, std::int64_t pageOfRun,
                                std::optional<std::int64_t> pagesInRun);

// "等待N秒后获取第N页…": the pause of an automatic run before `nextPage`, `seconds` still to go.
std::string PauseCountdownText(std::int64_t seconds, std::int64_t nextPage);

// "本次获取到" count "个结果，以上共计" rows "个结果!": after a page that was fetched.
std::string PageTotalsText(std::int64_t resultCount, std::int64_t rowCount);

// After a page whose request failed: names the page and what went wrong, from the request's outcome:
// the web engine's message for its failure, or the status code of the server's answer alone. The
// server's reason phrase is never shown: a server can write anything there, links included.
std::string FailedPageText(std::int64_t page, const web::WebRequestOutputs& outputs, std::int64_t rowCount);

// "第" page "页已停止获取，以上共计" rows "个结果!": after the page's request was given up because its
// automatic run was stopped.
std::string StoppedPageText(std::int64_t page, std::int64_t rowCount);

// "第" page "页不是结果页，已停止获取，以上共计" rows "个结果!": after an answer that is no result page.
std::string NotAResultPageText(std::int64_t page, std::int64_t rowCount);

// "第" page "页与上一页相同，已无更多结果，以上共计" rows "个结果!": after the last page came again.
std::string SameAsPreviousPageText(std::int64_t page, std::int64_t rowCount);

// `lastPageText` followed by "  已停止获取": an automatic run was stopped after its last page ended, the
// page's own text kept in sight.
std::string RunStoppedText(std::string_view lastPageText);

// After the service answered a page with its verification page instead of results.
std::string VerificationPageText(std::int64_t page, std::int64_t rowCount);

}  // namespace search
