// The history's schema, version by version. Each step brings a file from one version to the next,
// so a new file and an old one go the same way.
#include "search/history_schema.h"

#include <array>
#include <cstdint>

#include "search/sqlite_calls.h"

namespace search {
namespace {

// kSteps[v] brings a file of version v to version v + 1.
constexpr std::array<const char*, kHistorySchemaVersion> kSteps = {
    // 1: runs, every row seen, and each result once by keyword and link.
    R"sql(
CREATE TABLE runs (
    id        INTEGER PRIMARY KEY,
    started   TEXT NOT NULL,
    ended     TEXT,
    arguments TEXT NOT NULL,
    outcome   TEXT
);
CREATE TABLE sightings (
    run      INTEGER NOT NULL REFERENCES runs(id),
    keyword  TEXT NOT NULL,
    page     INTEGER NOT NULL,
    position INTEGER NOT NULL,
    title    TEXT NOT NULL,
    link     TEXT NOT NULL
);
CREATE INDEX sightings_by_run ON sightings(run);
CREATE TABLE results (
    id         INTEGER PRIMARY KEY,
    keyword    TEXT NOT NULL,
    link       TEXT NOT NULL,
    first_seen TEXT NOT NULL,
    last_seen  TEXT NOT NULL,
    first_run  INTEGER NOT NULL REFERENCES runs(id),
    last_run   INTEGER NOT NULL REFERENCES runs(id)
);
CREATE UNIQUE INDEX results_by_keyword_link ON results(keyword, link);
)sql",
    // 2: the site a run ranked, and each keyword's rank of it.
    R"sql(
ALTER TABLE runs ADD COLUMN rank_domain TEXT;
CREATE TABLE ranks (
    run      INTEGER NOT NULL REFERENCES runs(id),
    keyword  TEXT NOT NULL,
    position INTEGER,
    out_of   INTEGER NOT NULL,
    PRIMARY KEY (run, keyword)
);
)sql",
};

struct FileState {
    std::int64_t ApplicationId = 0;
    std::int64_t Version = 0;
    std::int64_t Objects = 0;  // tables, indexes, views and triggers
};

// One statement, so the three come from one snapshot while another run may be making the file.
std::string ReadState(sqlite3* db, FileState& state) {
    sqlite::Statement statement;
    std::string error = sqlite::Prepare(db,
                                        "SELECT (SELECT application_id FROM pragma_application_id),"
                                        " (SELECT user_version FROM pragma_user_version),"
                                        " (SELECT count(*) FROM sqlite_schema)",
                                        statement);
    if (error.empty()) {
        if (sqlite3_step(statement.get()) == SQLITE_ROW) {
            state.ApplicationId = sqlite3_column_int64(statement.get(), 0);
            state.Version = sqlite3_column_int64(statement.get(), 1);
            state.Objects = sqlite3_column_int64(statement.get(), 2);
        } else {
            error = sqlite::LastError(db);
        }
    }
    if (!error.empty() && sqlite3_extended_errcode(db) == SQLITE_NOTADB) {
        return "it is not an SQLite database";
    }
    return error;
}

// Why a file of `state` cannot be made a history of this program's schema; empty when it can.
std::string Refusal(const FileState& state) {
    const bool unused = state.ApplicationId == 0 && state.Version == 0 && state.Objects == 0;
    if (state.ApplicationId != kHistoryApplicationId && !unused) {
        return "it is an SQLite database of something else";
    }
    if (state.Version > kHistorySchemaVersion) {
        return "it was written by a newer search-collector (history schema " + std::to_string(state.Version) +
               ", this one knows up to " + std::to_string(kHistorySchemaVersion) + ")";
    }
    return {};
}

std::string Upgrade(sqlite3* db, std::int64_t from) {
    for (std::int64_t version = from; version < kHistorySchemaVersion; ++version) {
        if (std::string error = sqlite::Execute(db, kSteps[static_cast<std::size_t>(version)]);
            !error.empty()) {
            return error;
        }
    }
    const std::string stamp = "PRAGMA application_id = " + std::to_string(kHistoryApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(kHistorySchemaVersion) + ";";
    return sqlite::Execute(db, stamp.c_str());
}

}  // namespace

std::string PrepareHistorySchema(sqlite3* db) {
    FileState state;
    if (std::string error = ReadState(db, state); !error.empty()) {
        return error;
    }
    if (std::string refusal = Refusal(state); !refusal.empty()) {
        return refusal;
    }
    if (state.Version == kHistorySchemaVersion) {
        return {};
    }
    // Another run may be making or upgrading the same file: the write lock first, then a second look.
    if (std::string error = sqlite::Execute(db, "BEGIN IMMEDIATE"); !error.empty()) {
        return error;
    }
    std::string error = ReadState(db, state);
    if (error.empty()) {
        error = Refusal(state);
    }
    if (error.empty() && state.Version < kHistorySchemaVersion) {
        error = Upgrade(db, state.Version);
    }
    if (error.empty()) {
        error = sqlite::Execute(db, "COMMIT");
    }
    if (!error.empty()) {
        sqlite::Execute(db, "ROLLBACK");
    }
    return error;
}

}  // namespace search
