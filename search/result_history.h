// The history of what the command line collected: an SQLite file that keeps each run, every row it
// saw, and each result once by keyword and link with when it was first and last seen. Two runs may
// write one file at once; a run killed at any moment leaves every page it finished.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/sqlite_handles.h"

namespace search {

// A row of a page, in UTF-8.
struct HistoryRow {
    std::string Title;
    std::string Link;
};

// What the history knew of a row's result once the row was recorded.
struct HistorySighting {
    std::string FirstSeen;  // UTC, as 2026-01-31T08:00:05Z
    bool New = false;       // first seen by this run
};

class ResultHistory {
public:
    struct Opened;
    // Opens the history `file`, making it when missing or empty and bringing an older schema up to
    // date. A file that is no such history, or of a newer schema, is refused unchanged, with the reason.
    static Opened Open(const std::filesystem::path& file);

    // Starts this run's entry, at the time of the call: `arguments` as the user gave them, and the
    // domain whose rank the run reports, if any.
    std::string BeginRun(std::string_view arguments,
                         std::optional<std::string_view> rankDomain = std::nullopt);
    // Records one page of `keyword` in one transaction, the rows in page order, and tells for each
    // row what the history knew of it, in `sightings`. Empty when all went well; nothing of the page
    // is kept otherwise.
    std::string RecordPage(std::string_view keyword, std::int64_t page, std::span<const HistoryRow> rows,
                           std::vector<HistorySighting>& sightings);
    // The best position of the rank domain among the `outOf` rows of `keyword`; none when absent.
    std::string RecordRank(std::string_view keyword, std::optional<std::int64_t> position,
                           std::int64_t outOf);
    // Ends this run's entry with how it went.
    std::string EndRun(std::string_view outcome);

    std::int64_t RunId() const { return runId_; }

private:
    explicit ResultHistory(sqlite::Database db) : db_(std::move(db)) {}
    std::string PrepareStatements();

    sqlite::Database db_;
    sqlite::Statement upsertResult_;
    sqlite::Statement insertSighting_;
    std::int64_t runId_ = 0;
};

struct ResultHistory::Opened {
    std::optional<ResultHistory> History;
    std::string Error;  // why there is none
};

// The current time in UTC, as 2026-01-31T08:00:05Z.
std::string UtcNowText();

}  // namespace search
