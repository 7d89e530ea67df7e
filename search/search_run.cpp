// SearchRun: the press of the search button, step by step, and the automatic page run whose state
// the button's caption carries ("Stop" while running, "SO" otherwise). A press during a run comes
// back here nested, from the window's event processing inside HarvestPage or the pause between pages:
// in automatic mode with the caption "Stop" it only stops the run; during a manual page it does
// nothing else.
#include "search/search_run.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "search/blacklist.h"
#include "search/harvest_page.h"
#include "search/pause_setting.h"
#include "search/search_query.h"
#include "search/settings_file.h"
#include "search/status_texts.h"
#include "search/text_to_integer.h"
#include "search/timestamps.h"

namespace search {

int RunResultCount = 0;
bool AutoRunActive = false;

namespace {

constexpr std::string_view kRunningCaption = "Stop";
constexpr std::string_view kIdleCaption = "SO";
// The longest the pause goes without looking whether the run was stopped or the window closed.
constexpr int kPauseSliceMilliseconds = 100;
constexpr int kMillisecondsPerSecond = 1000;

bool CustomSiteMissing(const WindowControls& window) {
    return window.IsSelected(Control::单选框EX7) && window.Text(Control::编辑框4).empty();
}

std::vector<std::string> CurrentBlacklist(const WindowControls& window) {
    return SplitBlacklist(window.Text(Control::编辑框3));
}

// Marks the window's manual page in progress for the scope's life.
class ManualPageScope {
public:
    explicit ManualPageScope(WindowControls& window) : window_(window) {
        window_.SetManualPageInProgress(true);
    }
    ~ManualPageScope() { window_.SetManualPageInProgress(false); }
    ManualPageScope(const ManualPageScope&) = delete;
    ManualPageScope& operator=(const ManualPageScope&) = delete;

private:
    WindowControls& window_;
};

void EndAutomaticRun(WindowControls& window) {
    window.SetCaption(std::string(kIdleCaption));
    AutoRunActive = false;
}

// The run was stopped once its last page had ended (a stop during a page's request says so in the
// page's own text).
void ShowRunStopped(WindowControls& window, const std::string& pageText) {
    window.SetStatusText(RunStoppedText(pageText));
}

// The status bar counts the pause down in whole seconds, rounded up, and the slices end on whole
// seconds so the count changes when a second has passed. The window handles events meanwhile, so a
// press of "Stop" or closing the window ends the pause after the slice in progress; the run then
// fetches no further page, and after a "Stop" the bar shows the page's text again, with the stop
// after it, unless someone else wrote to it meanwhile.
void PauseBetweenPages(WindowControls& window, search::ServiceSession& session, std::int64_t nextPage,
                       bool pageFailed) {
    const std::string pageText = window.StatusText();
    // The countdown would hide a failure at once, so a failed page's text stays after it.
    const std::string failure = pageFailed ? "  " + pageText : std::string();
    std::string countdown;
    for (int left = session.NextPauseMilliseconds(); left > 0 && AutoRunActive && !window.WindowClosed();) {
        const int seconds = (left + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond;
        if (std::string text = PauseCountdownText(seconds, nextPage) + failure; text != countdown) {
            countdown = std::move(text);
            window.SetStatusText(countdown);
        }
        const int slice =
            std::min({left, kPauseSliceMilliseconds, left - (seconds - 1) * kMillisecondsPerSecond});
        window.WaitProcessingEvents(slice);
        left -= slice;
    }
    if (!AutoRunActive && !window.WindowClosed() &&
        (countdown.empty() ? window.StatusText() == pageText : window.StatusText() == countdown)) {
        ShowRunStopped(window, pageText);
    }
}

// The run's length when it ends at the end page: only a page still ahead, or the page itself, ends
// it, so an end below `page` gives none.
std::optional<std::int64_t> PagesInRun(std::int64_t firstPage, std::int64_t page, std::int64_t lastPage) {
    if (lastPage < page) {
        return std::nullopt;
    }
    return lastPage - firstPage + 1;
}

void NotePage(RunOutcome& run, PageOutcome page, const PressPages& press) {
    run.PageFailed = run.PageFailed || page == PageOutcome::RequestFailed;
    run.VerificationAsked = run.VerificationAsked || page == PageOutcome::VerificationAsked;
    if (page == PageOutcome::NotAResultPage) {
        run.NotAResultPage = true;
        run.SavedAnswer = press.SavedAnswer;
    }
}

// Going on after a verification page only deepens the block; after the last page, or an answer
// that is none, no later page has results to give.
bool EndsTheRun(PageOutcome page) {
    return page == PageOutcome::VerificationAsked || page == PageOutcome::NoResults ||
           page == PageOutcome::NotAResultPage || page == PageOutcome::SameAsPreviousPage;
}

// A run from the first page, until the end page or a stop. The end page is read again after every
// page, and only equality ends the run, so the user can move the end while it goes.
RunOutcome RunAutomaticPages(WindowControls& window, search::ServiceSession& session,
                             const std::string& query, const std::string& filter, PressPages& press) {
    RunOutcome run;
    window.SetCaption(std::string(kRunningCaption));
    AutoRunActive = true;
    const std::int64_t firstPage = TextToInteger(window.Text(Control::编辑框5));
    std::int64_t page = firstPage;
    // A window closed during the pause gets no further page, nor its progress text.
    while (AutoRunActive && !window.WindowClosed()) {
        window.SetStatusText(
            RunPageProgressText(page, page - firstPage + 1,
                                PagesInRun(firstPage, page, TextToInteger(window.Text(Control::编辑框6)))));
        window.PageStarting(page);
        const PageOutcome outcome = HarvestPage(
            window, session, page, query, CurrentBlacklist(window), filter, [] { return AutoRunActive; },
            &press);
        window.PageEnded(page);
        NotePage(run, outcome, press);
        // The window was closed at one of the page's event-processing points: no further page.
        if (outcome == PageOutcome::WindowClosed) {
            return run;
        }
        if (EndsTheRun(outcome) || TextToInteger(window.Text(Control::编辑框6)) == page) {
            EndAutomaticRun(window);
            return run;
        }
        // Stopped while the page finished: a page given up says so already.
        if (!AutoRunActive) {
            if (outcome != PageOutcome::Stopped) {
                ShowRunStopped(window, window.StatusText());
            }
            return run;
        }
        ++page;
        PauseBetweenPages(window, session, page, outcome == PageOutcome::RequestFailed);
    }
    return run;
}

}  // namespace

RunOutcome SearchRun(WindowControls& window, const std::optional<std::filesystem::path>& settingsFolder,
                     search::ServiceSession& session) {
    // A press that stops a run does only that: what the run collected stays, with the count that
    // goes with it.
    if (!window.IsSelected(Control::单选框EX4) && window.Caption() == kRunningCaption) {
        EndAutomaticRun(window);
        return {};
    }
    // A further press would fetch the same page again and list its rows twice.
    if (window.ManualPageInProgress()) {
        return {};
    }
    if (CustomSiteMissing(window)) {
        window.SetStatusText(CustomSiteMissingText());
        return {};
    }
    RunResultCount = 0;
    if (settingsFolder) {
        SaveSettings(window, *settingsFolder);
        session.SetPause(search::ReadPauseSetting(*settingsFolder));
    }
    if (window.IsSelected(Control::选择框1)) {
        window.DeleteAllRows();
    }
    const std::string query = ComposeQuery(window);
    const std::int32_t now = TextToInteger(UnixTimeNow());
    const std::string filter = ComposeFilter(window, now);
    PressPages press;
    press.SettingsFolder = settingsFolder;
    if (window.IsSelected(Control::单选框EX4)) {
        const std::int64_t page = TextToInteger(window.Text(Control::编辑框2));
        window.SetStatusText(PageProgressText(page));
        window.PageStarting(page);
        const ManualPageScope inProgress(window);
        RunOutcome run;
        const PageOutcome outcome =
            HarvestPage(window, session, page, query, CurrentBlacklist(window), filter, {}, &press);
        window.PageEnded(page);
        NotePage(run, outcome, press);
        return run;
    }
    return RunAutomaticPages(window, session, query, filter, press);
}

}  // namespace search
