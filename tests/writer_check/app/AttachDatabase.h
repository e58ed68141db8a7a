#pragma once
// A database file attached by name through SQL.
#include <sqlite3.h>

inline void Copy(sqlite3* db) {
  sqlite3_exec(db, "ATTACH DATABASE 'copy.sqlite' AS copy", nullptr, nullptr, nullptr);
}
