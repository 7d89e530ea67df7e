// The search run: the handler of the search button. It checks the input, saves the settings, clears
// the list when asked, composes the query and the time filter, and harvests one page or an automatic
// run of pages into the result list. The program-wide values it keeps live here as well.
#pragma once

#include <filesystem>
#include <optional>

#include "search/service_session.h"
#include "search/window_controls.h"

namespace search {

// Matches found since the last press that passed the input check, dropped ones included.
extern int RunResultCount;

// True while an automatic run is going on and has not been told to stop; every press sees it.
extern bool AutoRunActive;

// How the pages of one press went, for a caller that reports it (the command line); the window tells
// the user in the status bar and does not look.
struct RunOutcome {
    bool PageFailed = false;         // a page's request failed; an automatic run went on after it
    bool VerificationAsked = false;  // the service asked for a verification; the run stopped there
    bool NotAResultPage = false;     // an answer was no result page; the run stopped there
    std::optional<std::filesystem::path> SavedAnswer;  // where that answer was saved, if anywhere
};

// Runs the search for one press of 按钮EX1. `settingsFolder` holds config.ini, which the press saves
// the options to and reads the pause from; without one no file is touched and the session's pause
// stands. `session` is what the searches keep between requests to the service, the pause of an
// automatic run included. Presses made while a search is running call this again, nested, from
// within the window's event processing.
RunOutcome SearchRun(WindowControls& window, const std::optional<std::filesystem::path>& settingsFolder,
                     search::ServiceSession& session);

}  // namespace search
