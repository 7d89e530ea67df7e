// The command line's side of the history.
#include "app/history_recording.h"

#include "app/json_text.h"
#include "platform/codepage.h"

namespace app {

using platform::codepage::TextToUtf8;

std::string ArgumentsAsJson(const std::vector<std::string>& arguments) {
    // Elements are comma-separated without spaces; no arguments give "[]", and {"-k","a b"} gives
    // ["-k","a b"].
    std::string json = "[";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i != 0) {
            json.push_back(',');
        }
        AppendJsonString(json, arguments[i]);
    }
    json.push_back(']');
    return json;
}

bool RecordPageRows(search::ResultHistory& history, const std::string& keyword,
                    const std::vector<HeadlessControls::Row>& rows, std::size_t firstRowOfPage,
                    std::vector<std::optional<search::HistorySighting>>& sightings, std::ostream& err) {
    // Resized first, so even the early return below leaves one slot per row; slots of earlier
    // pages keep their values.
    sightings.resize(rows.size());
    // A page that added no rows has firstRowOfPage equal to the row count; there is nothing to
    // record, and that counts as success.
    if (firstRowOfPage >= rows.size()) {
        return true;
    }
    std::vector<search::HistoryRow> pageRows;
    for (std::size_t i = firstRowOfPage; i < rows.size(); ++i) {
        // Only title and link go to the history, converted from program text to UTF-8.
        pageRows.push_back({TextToUtf8(rows[i].Cells[static_cast<std::size_t>(search::ResultColumn::Title)]),
                            TextToUtf8(rows[i].Cells[static_cast<std::size_t>(search::ResultColumn::Link)])});
    }
    // The page number is read from the page's first row, since each row carries the page current
    // when it was appended.
    const std::int64_t page = rows[firstRowOfPage].Page;
    std::vector<search::HistorySighting> pageSightings;
    if (const std::string error = history.RecordPage(keyword, page, pageRows, pageSightings);
        !error.empty()) {
        err << "search-collector: cannot record page " << page << " of \"" << keyword
            << "\" in the history: " << error << '\n';
        return false;
    }
    for (std::size_t i = 0; i < pageSightings.size(); ++i) {
        // The i-th sighting the history returned belongs to the page's i-th row, at firstRowOfPage
        // + i.
        sightings[firstRowOfPage + i] = std::move(pageSightings[i]);
    }
    return true;
}

std::string OutcomeText(bool rowsWritten, bool historyFailed, const search::RunOutcome& outcome,
                        int stopSignal) {
    // The checks run in ExitStatus's order, with "not a result page" before "page failed", and
    // historyFailed is named only for a run that otherwise ended done.
    if (!rowsWritten) {
        return "rows not written";
    }
    if (stopSignal != 0) {
        return "stopped by signal " + std::to_string(stopSignal);
    }
    if (outcome.VerificationAsked) {
        return "verification";
    }
    if (outcome.NotAResultPage) {
        return "not a result page";
    }
    if (outcome.PageFailed) {
        return "page failed";
    }
    return historyFailed ? "history failed" : "done";
}

}  // namespace app
