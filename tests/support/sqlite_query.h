// Reading and writing an SQLite file straight through the library, so a test sees what is on disk
// without the program's own reading of it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

using SqlRows = std::vector<std::vector<std::string>>;

// The rows of `sql` on `file`, each column as text, "NULL" for none; a failure is a test failure.
inline SqlRows QueryRows(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    SqlRows rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return rows;
    }
    sqlite3_busy_timeout(db, 60'000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    int status = SQLITE_DONE;
    while (statement != nullptr && (status = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row.emplace_back(text == nullptr ? "NULL" : reinterpret_cast<const char*>(text));
        }
        rows.push_back(std::move(row));
    }
    if (status != SQLITE_DONE) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return rows;
}

// The first column of the first row of `sql`; empty when there is no row.
inline std::string QueryText(const std::filesystem::path& file, const std::string& sql) {
    const SqlRows rows = QueryRows(file, sql);
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

// Runs `sql`, which may hold several statements, on `file`, making it when missing.
inline void ExecuteSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (message != nullptr ? message : sqlite3_errmsg(db));
    }
    sqlite3_free(message);
    sqlite3_close_v2(db);
}

}  // namespace testsupport
