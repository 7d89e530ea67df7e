// The few SQLite calls the history makes again and again, each reporting failure as the library's
// message.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "search/sqlite_handles.h"

namespace search::sqlite {

// The library's message for `db`'s last failure.
std::string LastError(sqlite3* db);

// Runs the statements of `sql`, which return no rows the caller wants. Empty when all went well.
std::string Execute(sqlite3* db, const char* sql);

// The first column of the first row of `sql` as an integer, into `value`. Empty when all went well.
std::string QueryInteger(sqlite3* db, const char* sql, std::int64_t& value);

// `sql` prepared into `statement`, to be run many times. Empty when all went well.
std::string Prepare(sqlite3* db, std::string_view sql, Statement& statement);

// Binds UTF-8 text, copied, to parameter `index` (from 1).
int BindText(sqlite3_stmt* statement, int index, std::string_view text);

// The text of column `index` of the current row, UTF-8, empty for NULL.
std::string ColumnText(sqlite3_stmt* statement, int index);

}  // namespace search::sqlite
