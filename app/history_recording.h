// What the command line hands the history: the arguments of the run, each page's rows as it ends,
// and how the run ended.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless_controls.h"
#include "search/result_history.h"
#include "search/search_run.h"

namespace app {

// The arguments as a JSON array of strings, as the runs table keeps them.
std::string ArgumentsAsJson(const std::vector<std::string>& arguments);

// Records the rows from `firstRowOfPage` on, one page of `keyword`, and sets what the history knew
// of each in `sightings`, which it grows to the rows' size. False, after a message on `err`, when
// the page could not be recorded; its rows then have no sighting.
bool RecordPageRows(search::ResultHistory& history, const std::string& keyword,
                    const std::vector<HeadlessControls::Row>& rows, std::size_t firstRowOfPage,
                    std::vector<std::optional<search::HistorySighting>>& sightings, std::ostream& err);

// How a run ended, in the words of the runs table's outcome column: "done", "page failed",
// "verification", "not a result page", "stopped by signal N", "rows not written" or "history
// failed", the first of these that holds, read from the end as the exit status is.
std::string OutcomeText(bool rowsWritten, bool historyFailed, const search::RunOutcome& outcome,
                        int stopSignal);

}  // namespace app
