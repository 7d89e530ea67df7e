// HarvestPage: the steps of one page in order. Titles and links are decoded from the page's escapes
// and cleaned as soon as the pattern has matched, so the blacklist, the rows, the repeat check and
// the redirect check all see what the user reads. Row numbers and the status text read the list's
// row count when they are written, so rows deleted meanwhile by a nested handler are reflected.
// Between appending a row and filling its link, events are processed only while the link's request
// waits for the network; the row is looked for again after that.
#include "search/harvest_page.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "regex/regex_matcher.h"
#include "search/blacklist.h"
#include "search/extraction_stretches.h"
#include "search/page_answer.h"
#include "search/page_url.h"
#include "search/resolve_link.h"
#include "search/result_cards.h"
#include "search/result_text_cleaning.h"
#include "search/result_text_decoding.h"
#include "search/search_run.h"
#include "search/service_request.h"
#include "search/status_texts.h"
#include "search/text_to_integer.h"
#include "search/unrecognised_answer.h"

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
// what one run over the whole page finds; the links seen stay known across the stretches.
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
    if (!results.empty()) {
        return results;
    }
    for (ResultCard& card : ReadResultCards(pageText)) {
        if (links.insert(card.Link).second) {
            results.push_back({std::move(card.Title), std::move(card.Link)});
        }
    }
    return results;
}

std::vector<std::string> LinksOf(const std::vector<ResultText>& results) {
    std::vector<std::string> links;
    links.reserve(results.size());
    for (const ResultText& result : results) {
        links.push_back(result.Link);
    }
    return links;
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

// Where the row appended at `row` is now: rows before it may have been deleted meanwhile, which
// moves it up, or the list cleared, which takes it away. It is the nearest row at or above its old
// place with its number and title and no link yet.
std::optional<int> RowAgain(const WindowControls& window, int row, const std::string& number,
                            const std::string& title) {
    for (int candidate = std::min(row, window.RowCount() - 1); candidate >= 0; --candidate) {
        if (window.Cell(candidate, ResultColumn::Link).empty() &&
            window.Cell(candidate, ResultColumn::Number) == number &&
            window.Cell(candidate, ResultColumn::Title) == title) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The row shows its number and title first; its link cell is filled once the link is resolved. An
// unresolvable redirect link stays in the cell, so the row still leads to its result; so does one
// whose request was given up, and once a stop of the run has given one up, the page's later links
// are not asked for.
class ResultRows {
public:
    ResultRows(WindowControls& window, search::ServiceSession& session, RequestGate& gate)
        : window_(window), session_(session), gate_(gate) {}

    void Append(const ResultText& result) {
        const std::string number = NumberText(std::int64_t{window_.RowCount()} + 1);
        std::optional<int> row = window_.AppendRow(number);
        window_.SetCell(*row, ResultColumn::Title, result.Title);
        std::string link = result.Link;
        if (IsRedirectLink(link) && !runStopped_) {
            std::string target = ResolveLink(link, session_, gate_.ForRequest());
            runStopped_ = gate_.LastVerdict() == RequestGate::Verdict::RunStopped;
            // A failed resolution, of whatever kind, leaves the row its redirect link.
            if (!target.empty() && target != kNoRequestObject) {
                link = std::move(target);
            }
            row = RowAgain(window_, *row, number, result.Title);
        }
        if (row) {
            window_.SetCell(*row, ResultColumn::Link, link);
        }
    }

private:
    WindowControls& window_;
    search::ServiceSession& session_;
    RequestGate& gate_;
    bool runStopped_ = false;
};

}  // namespace

PageOutcome HarvestPage(WindowControls& window, search::ServiceSession& session, std::int64_t page,
                        const std::string& query, const std::vector<std::string>& keywords,
                        const std::string& filter, const RunGoesOn& runGoesOn, PressPages* press) {
    if (window.WindowClosed()) {
        return PageOutcome::WindowClosed;
    }
    regex::RegexMatcher matcher;
    const web::ProcessPendingEvents processEvents = [&window] { window.ProcessPendingEvents(); };
    RequestGate gate(window, runGoesOn);
    // The requests let the window process events; it may have been closed, or the run stopped,
    // meanwhile.
    const auto pageGivenUp = [&]() -> std::optional<PageOutcome> {
        if (window.WindowClosed()) {
            return PageOutcome::WindowClosed;
        }
        if (gate.LastVerdict() == RequestGate::Verdict::RunStopped) {
            window.SetStatusText(StoppedPageText(page, window.RowCount()));
            return PageOutcome::Stopped;
        }
        return std::nullopt;
    };
    search::VisitHomePageIfDue(session, processEvents, gate.ForRequest());
    if (std::optional<PageOutcome> outcome = pageGivenUp()) {
        return *outcome;
    }
    web::WebRequestOutputs outputs;
    std::string text = search::RequestFromService(PageUrl(page, query, filter), session, outputs,
                                                  processEvents, gate.ForRequest());
    if (std::optional<PageOutcome> outcome = pageGivenUp()) {
        return *outcome;
    }
    const PageAnswer answer = ClassifyPageAnswer(text, outputs);
    if (answer == PageAnswer::Verification) {
        // The next page request starts again at the home page, for the cookies it sets now.
        session.VerificationMet();
        window.SetStatusText(VerificationPageText(page, window.RowCount()));
        return PageOutcome::VerificationAsked;
    }

    const std::vector<ResultText> results = DistinctResults(matcher, text);
    if (results.empty() && answer == PageAnswer::Page) {
        if (IsNoResultsPage(text)) {
            window.SetStatusText(PageTotalsText(RunResultCount, window.RowCount()));
            return PageOutcome::NoResults;
        }
        std::optional<std::filesystem::path> saved =
            SaveUnrecognisedAnswer(outputs.ResponseBytes, press ? press->SettingsFolder : std::nullopt);
        if (press) {
            press->SavedAnswer = std::move(saved);
        }
        window.SetStatusText(NotAResultPageText(page, window.RowCount()));
        return PageOutcome::NotAResultPage;
    }
    // The page is not kept while the links are resolved.
    std::string().swap(text);
    std::string().swap(outputs.ResponseBytes);
    if (press) {
        std::vector<std::string> links = LinksOf(results);
        const bool samePage = !links.empty() && links == press->PreviousLinks;
        press->PreviousLinks = std::move(links);
        if (samePage) {
            window.SetStatusText(SameAsPreviousPageText(page, window.RowCount()));
            return PageOutcome::SameAsPreviousPage;
        }
    }
    RunResultCount += static_cast<int>(results.size());
    ResultRows rows(window, session, gate);
    for (const ResultText& result : results) {
        if (!ProcessEventsAndGoOn(window)) {
            return PageOutcome::WindowClosed;
        }
        const std::optional<bool> dropped = IsBlacklisted(window, result.Title, keywords);
        if (!dropped) {
            return PageOutcome::WindowClosed;
        }
        if (!*dropped) {
            rows.Append(result);
        }
    }

    if (answer == PageAnswer::Failed) {
        window.SetStatusText(FailedPageText(page, outputs, window.RowCount()));
        return PageOutcome::RequestFailed;
    }
    window.SetStatusText(PageTotalsText(RunResultCount, window.RowCount()));
    return PageOutcome::Harvested;
}

}  // namespace search
