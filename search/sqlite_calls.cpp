// SQLite calls with their failures as messages.
#include "search/sqlite_calls.h"

namespace search::sqlite {

// sqlite3_errmsg hands back text the library owns and may overwrite on the next call on `db`, so
// it is copied into the returned string at once.
std::string LastError(sqlite3* db) {
    return sqlite3_errmsg(db);
}

std::string Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return {};
    }
    // sqlite3_exec's own message is preferred. It is copied before sqlite3_free releases it, and
    // LastError stands in when the library gave none.
    std::string error = message != nullptr ? message : LastError(db);
    sqlite3_free(message);
    return error;
}

std::string QueryInteger(sqlite3* db, const char* sql, std::int64_t& value) {
    Statement statement;
    if (std::string error = Prepare(db, sql, statement); !error.empty()) {
        return error;
    }
    // Any step result other than a row counts as a failure, an empty result included, and leaves
    // `value` untouched. The statement is finalized when `statement` goes out of scope.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        return LastError(db);
    }
    value = sqlite3_column_int64(statement.get(), 0);
    return {};
}

std::string Prepare(sqlite3* db, std::string_view sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
    // The explicit size lets `sql` be a view with no terminating zero. SQLITE_PREPARE_PERSISTENT
    // tells the library the statement will be kept and reused.
    const int status = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    // The statement is reset even on failure, when `prepared` is null, so whatever it held before
    // is finalized either way.
    statement.reset(prepared);
    return status == SQLITE_OK ? std::string() : LastError(db);
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes the library copy the bytes before returning, so `text` need not
    // outlive the call.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int index) {
    // The text is fetched before its byte count, so the count is that of the UTF-8 form. Taking
    // the length from it keeps embedded zero bytes.
    const unsigned char* text = sqlite3_column_text(statement, index);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, index))};
}

}  // namespace search::sqlite
