// HarvestPage: the steps of one page in order. Titles and links are decoded from the page's escapes
// and cleaned as soon as the pattern has matched, so the blacklist, the rows, the repeat check and
// the redirect check all see what the user reads. Row numbers and the status text read the list's
// row count when they are written, so rows deleted meanwhile by a nested handler are reflected.
// Between appending a row and filling its link no events are processed, so the row index stays
// valid.
#include "search/harvest_page.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "regex/regex_matcher.h"
#include "search/blacklist.h"
#include "search/extraction_stretches.h"
#include "search/page_answer.h"
#include "search/page_url.h"
#include "search/resolve_link.h"
#include "search/result_text_cleaning.h"
#include "search/result_text_decoding.h"
#include "search/search_run.h"
#include "search/service_request.h"
#include "search/status_texts.h"
#include "search/text_to_integer.h"

namespace search {

namespace {

constexpr int kTitleGroup = 1;
constexpr int kLinkGroup = 2;

// One result's title and link as the user reads them.
struct ResultText {
    std::string Title;
    std::string Link;
};

std::string ReadableText(std::string_view pageText) {
    return search::CleanResultText(DecodeResultText(pageText));
}

// Newer pages write each result twice in their page data: a result whose link came before on the
// page is the same result again. The pattern runs over the page a stretch at a time, which finds
// what one run over the whole page finds.
std::vector<ResultText> DistinctResults(regex::RegexMatcher& matcher, std::string_view pageText) {
    std::vector<ResultText> results;
    std::unordered_set<std::string> links;
    for (std::string_view stretch : ExtractionStretches(pageText)) {
        matcher.ExecutePattern(kExtractionPattern, stretch);
        for (int match = 1; match <= matcher.MatchCount(); ++match) {
            ResultText result{ReadableText(matcher.SubMatchText(match, kTitleGroup)),
                              ReadableText(matcher.SubMatchText(match, kLinkGroup))};
            if (links.insert(result.Link).second) {
                results.push_back(std::move(result));
            }
        }
    }
    return results;
}

// An event-processing point. Once the user has closed the window the search stops here: no
// further request, row or page.
bool ProcessEventsAndGoOn(WindowControls& window) {
    window.ProcessPendingEvents();
    return !window.WindowClosed();
}

// Whether `title` holds a keyword; nullopt when the window was closed meanwhile.
std::optional<bool> IsBlacklisted(WindowControls& window, const std::string& title,
                                  const std::vector<std::string>& keywords) {
    bool dropped = false;
    for (const std::string& keyword : keywords) {
        if (!ProcessEventsAndGoOn(window)) {
            return std::nullopt;
        }
        // Every keyword is tested, also after a hit, as each test is an event-processing point.
        if (TitleContains(title, keyword)) {
            dropped = true;
        }
    }
    return dropped;
}

// The row shows its number and title first; its link cell is filled once the link is resolved. An
// unresolvable redirect link stays in the cell, so the row still leads to its result.
void AppendResultRow(WindowControls& window, search::ServiceSession& session, const ResultText& result) {
    const int row = window.AppendRow(NumberText(std::int64_t{window.RowCount()} + 1));
    window.SetCell(row, ResultColumn::Title, result.Title);
    std::string link = result.Link;
    if (IsRedirectLink(link)) {
        std::string target = ResolveLink(link, session);
        if (!target.empty()) {
            link = std::move(target);
        }
    }
    window.SetCell(row, ResultColumn::Link, link);
}

}  // namespace

PageOutcome HarvestPage(WindowControls& window, search::ServiceSession& session, std::int64_t page,
                        const std::string& query, const std::vector<std::string>& keywords,
                        const std::string& filter) {
    if (window.WindowClosed()) {
        return PageOutcome::WindowClosed;
    }
    regex::RegexMatcher matcher;
    const web::ProcessPendingEvents processEvents = [&window] { window.ProcessPendingEvents(); };
    search::VisitHomePageIfDue(session, processEvents);
    // The requests let the window process events; it may have been closed meanwhile.
    if (window.WindowClosed()) {
        return PageOutcome::WindowClosed;
    }
    web::WebRequestOutputs outputs;
    std::string text =
        search::RequestFromService(PageUrl(page, query, filter), session, outputs, processEvents);
    if (window.WindowClosed()) {
        return PageOutcome::WindowClosed;
    }
    const PageAnswer answer = ClassifyPageAnswer(text, outputs);
    if (answer == PageAnswer::Verification) {
        // The next page request starts again at the home page, for the cookies it sets now.
        session.VerificationMet();
        window.SetStatusText(VerificationPageText(page, window.RowCount()));
        return PageOutcome::VerificationAsked;
    }

    const std::vector<ResultText> results = DistinctResults(matcher, text);
    // The page is not kept while the links are resolved.
    std::string().swap(text);
    RunResultCount += static_cast<int>(results.size());
    for (const ResultText& result : results) {
        if (!ProcessEventsAndGoOn(window)) {
            return PageOutcome::WindowClosed;
        }
        const std::optional<bool> dropped = IsBlacklisted(window, result.Title, keywords);
        if (!dropped) {
            return PageOutcome::WindowClosed;
        }
        if (!*dropped) {
            AppendResultRow(window, session, result);
        }
    }

    if (answer == PageAnswer::Failed) {
        window.SetStatusText(FailedPageText(page, outputs.StatusText, window.RowCount()));
        return PageOutcome::RequestFailed;
    }
    window.SetStatusText(PageTotalsText(RunResultCount, window.RowCount()));
    return PageOutcome::Harvested;
}

}  // namespace search
