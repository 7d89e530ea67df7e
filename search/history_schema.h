// The tables of the history file, the version its schema has reached, and the steps that bring an
// older file up to it.
#pragma once

#include <sqlite3.h>

#include <string>

namespace search {

// PRAGMA application_id of a history file: "SCHi", so another program's database is told apart.
inline constexpr int kHistoryApplicationId = 0x53434869;
// PRAGMA user_version of the schema this program writes.
inline constexpr int kHistorySchemaVersion = 2;

// Makes `db` a history of the current schema, or finds it one: a new or empty file gets the tables,
// a history of an older schema is brought up to date inside one transaction, and anything else is
// refused with the reason, untouched. Empty when `db` is ready.
std::string PrepareHistorySchema(sqlite3* db);

}  // namespace search
