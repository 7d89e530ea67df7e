// The harvest of one result page: fetch it, extract every result's title and link, drop titles that
// hold a blacklisted word, and append one row per kept result with its link resolved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/request_gate.h"
#include "search/service_session.h"
#include "search/window_controls.h"

namespace search {

// Finds each result's title (group 1) and link (group 2) in the page. A title or link holds no
// quote but one its string escapes with a backslash; a backslash right before the closing quote that
// cannot be read as an escape is taken as it stands.
inline constexpr std::string_view kExtractionPattern =
    R"(\"title\":\"((?:[^\"\\]|\\[\s\S]|\\(?=\"))*)\",\"url\":\"((?:[^\"\\]|\\[\s\S]|\\(?=\"))*)\")";

enum class PageOutcome {
    Harvested,           // the page was read; its rows are in the list
    RequestFailed,       // no page came; the status bar names the failure
    VerificationAsked,   // the service wants a verification instead of serving results
    WindowClosed,        // the window was closed while the page was in progress
    Stopped,             // the page's request was given up as its automatic run was stopped
    NoResults,           // the service's "nothing found" page: no later page has results either
    NotAResultPage,      // an answer of no shape the harvest knows; its bytes were saved
    SameAsPreviousPage,  // the links of the run's page before, in the same order: the last page again
};

// What the pages of one press share.
struct PressPages {
    // Where an answer that is no result page is saved: the folder of config.ini, or none.
    std::optional<std::filesystem::path> SettingsFolder;
    // The links of the automatic run's page before, in page order; empty before its first page and
    // for a manual page. Each page of an automatic run leaves its own links here.
    std::vector<std::string> PreviousLinks;
    // Where the answer of a NotAResultPage page went; nullopt when it could not be saved.
    std::optional<std::filesystem::path> SavedAnswer;
};

// Harvests page `page` (1 is the first) of `query` with the time `filter`, dropping titles that
// contain one of `keywords`. The home page is visited first when `session` asks for it; every
// request carries the request profile and the session's cookies. Titles and links are decoded from
// the page's character references and script escapes, and cleaned of control characters, before
// anything uses them; a result whose link an earlier result of the page already had is left out.
// Adds the page's number of distinct results to RunResultCount and writes the status text, and lets
// the window process events before each result and each blacklist test, and while a request waits
// for the network.
//
// `runGoesOn` tells, for a page of an automatic run, whether that run still goes on. A close, or a
// stop of the run during one of the page's requests, gives that request up at once: a given-up home
// visit or page request ends the page (a stop with its own status text); a given-up link leaves its
// row with the redirect link, and the page's later rows are then listed without further requests.
//
// A page without title and link pairs gives the results of its containers (ReadResultCards). A page
// from which no result is read is told for what it is, never listed as a page of 0 results that
// goes on: the service's "nothing found" page, or an answer of another shape, whose bytes are saved
// (SaveUnrecognisedAnswer with the press's settings folder). A page of an automatic run that gives
// exactly the links of the one before it is its last page again and adds no rows.
PageOutcome HarvestPage(WindowControls& window, search::ServiceSession& session, std::int64_t page,
                        const std::string& query, const std::vector<std::string>& keywords,
                        const std::string& filter, const RunGoesOn& runGoesOn = {},
                        PressPages* press = nullptr);

}  // namespace search
