// Owners of the SQLite C library's handles: a database connection and a prepared statement, each
// closed or finalized when its owner goes.
#pragma once

#include <sqlite3.h>

#include <memory>

namespace search::sqlite {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

}  // namespace search::sqlite
