// The history, one transaction a step: a run begins, each page lands whole, the run ends.
#include "search/result_history.h"

#include <chrono>
#include <ctime>

#include "search/history_schema.h"
#include "search/sqlite_calls.h"

namespace search {
namespace {

// A run that starts while another writes waits this long for it, at most; a page's transaction is
// short, so only a stuck writer makes it fail.
constexpr int kBusyTimeoutMilliseconds = 60'000;

constexpr std::string_view kUpsertResult = R"sql(
INSERT INTO results (keyword, link, first_seen, last_seen, first_run, last_run)
VALUES (?1, ?2, ?3, ?3, ?4, ?4)
ON CONFLICT (keyword, link) DO UPDATE SET last_seen = excluded.last_seen, last_run = excluded.last_run
RETURNING first_seen, first_run)sql";

constexpr std::string_view kInsertSighting =
    "INSERT INTO sightings (run, keyword, page, position, title, link) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// Runs a statement with its parameters bound, taking its one row when there is one, then readies
// it for the next use.
class Run {
public:
    explicit Run(sqlite3_stmt* statement) : statement_(statement) {}
    ~Run() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // SQLITE_ROW or SQLITE_DONE when it went well.
    int Step() { return sqlite3_step(statement_); }

private:
    sqlite3_stmt* statement_;
};

}  // namespace

std::string UtcNowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[sizeof "2026-01-31T08:00:05Z"];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

ResultHistory::Opened ResultHistory::Open(const std::filesystem::path& file) {
    sqlite3* opened = nullptr;
    const int status =
        sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite::Database db(opened);
    if (status != SQLITE_OK) {
        return {std::nullopt, db ? sqlite::LastError(db.get()) : "out of memory"};
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMilliseconds);
    if (std::string error = PrepareHistorySchema(db.get()); !error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    // Readers never wait for the writer, and a write cut short leaves the file as the last commit
    // left it; NORMAL keeps every commit through a killed process, only a power cut may drop the last.
    std::int64_t ignored = 0;
    sqlite::QueryInteger(db.get(), "PRAGMA journal_mode = WAL", ignored);
    if (std::string error = sqlite::Execute(db.get(), "PRAGMA synchronous = NORMAL"); !error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    // The write-ahead log is folded into the file when it has grown, by whichever run is writing
    // then, rather than by every run as it ends: that would flush the file to disk twice a run.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ResultHistory history(std::move(db));
    if (std::string error = history.PrepareStatements(); !error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    return {std::move(history), {}};
}

std::string ResultHistory::PrepareStatements() {
    std::string error = sqlite::Prepare(db_.get(), kUpsertResult, upsertResult_);
    if (error.empty()) {
        error = sqlite::Prepare(db_.get(), kInsertSighting, insertSighting_);
    }
    return error;
}

std::string ResultHistory::BeginRun(std::string_view arguments, std::optional<std::string_view> rankDomain) {
    sqlite::Statement insert;
    if (std::string error = sqlite::Prepare(
            db_.get(), "INSERT INTO runs (started, arguments, rank_domain) VALUES (?1, ?2, ?3)", insert);
        !error.empty()) {
        return error;
    }
    sqlite::BindText(insert.get(), 1, UtcNowText());
    sqlite::BindText(insert.get(), 2, arguments);
    if (rankDomain) {
        sqlite::BindText(insert.get(), 3, *rankDomain);
    }
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        return sqlite::LastError(db_.get());
    }
    runId_ = sqlite3_last_insert_rowid(db_.get());
    return {};
}

std::string ResultHistory::RecordRank(std::string_view keyword, std::optional<std::int64_t> position,
                                      std::int64_t outOf) {
    sqlite::Statement insert;
    if (std::string error = sqlite::Prepare(
            db_.get(),
            "INSERT OR REPLACE INTO ranks (run, keyword, position, out_of) VALUES (?1, ?2, ?3, ?4)", insert);
        !error.empty()) {
        return error;
    }
    sqlite3_bind_int64(insert.get(), 1, runId_);
    sqlite::BindText(insert.get(), 2, keyword);
    if (position) {
        sqlite3_bind_int64(insert.get(), 3, *position);
    }
    sqlite3_bind_int64(insert.get(), 4, outOf);
    return sqlite3_step(insert.get()) == SQLITE_DONE ? std::string() : sqlite::LastError(db_.get());
}

std::string ResultHistory::RecordPage(std::string_view keyword, std::int64_t page,
                                      std::span<const HistoryRow> rows,
                                      std::vector<HistorySighting>& sightings) {
    sightings.clear();
    if (std::string error = sqlite::Execute(db_.get(), "BEGIN IMMEDIATE"); !error.empty()) {
        return error;
    }
    // One time for the page: its rows were seen together.
    const std::string now = UtcNowText();
    std::string error;
    for (std::size_t i = 0; i < rows.size() && error.empty(); ++i) {
        HistorySighting sighting;
        {
            Run upsert(upsertResult_.get());
            sqlite::BindText(upsertResult_.get(), 1, keyword);
            sqlite::BindText(upsertResult_.get(), 2, rows[i].Link);
            sqlite::BindText(upsertResult_.get(), 3, now);
            sqlite3_bind_int64(upsertResult_.get(), 4, runId_);
            if (upsert.Step() != SQLITE_ROW) {
                error = sqlite::LastError(db_.get());
                break;
            }
            sighting.FirstSeen = sqlite::ColumnText(upsertResult_.get(), 0);
            sighting.New = sqlite3_column_int64(upsertResult_.get(), 1) == runId_;
            // The statement is only done once stepped to its end.
            if (upsert.Step() != SQLITE_DONE) {
                error = sqlite::LastError(db_.get());
                break;
            }
        }
        Run insert(insertSighting_.get());
        sqlite3_bind_int64(insertSighting_.get(), 1, runId_);
        sqlite::BindText(insertSighting_.get(), 2, keyword);
        sqlite3_bind_int64(insertSighting_.get(), 3, page);
        sqlite3_bind_int64(insertSighting_.get(), 4, static_cast<std::int64_t>(i + 1));
        sqlite::BindText(insertSighting_.get(), 5, rows[i].Title);
        sqlite::BindText(insertSighting_.get(), 6, rows[i].Link);
        if (insert.Step() != SQLITE_DONE) {
            error = sqlite::LastError(db_.get());
        }
        sightings.push_back(std::move(sighting));
    }
    if (error.empty()) {
        error = sqlite::Execute(db_.get(), "COMMIT");
    }
    if (!error.empty()) {
        sqlite::Execute(db_.get(), "ROLLBACK");
        sightings.clear();
    }
    return error;
}

std::string ResultHistory::EndRun(std::string_view outcome) {
    sqlite::Statement update;
    if (std::string error =
            sqlite::Prepare(db_.get(), "UPDATE runs SET ended = ?1, outcome = ?2 WHERE id = ?3", update);
        !error.empty()) {
        return error;
    }
    sqlite::BindText(update.get(), 1, UtcNowText());
    sqlite::BindText(update.get(), 2, outcome);
    sqlite3_bind_int64(update.get(), 3, runId_);
    return sqlite3_step(update.get()) == SQLITE_DONE ? std::string() : sqlite::LastError(db_.get());
}

}  // namespace search
