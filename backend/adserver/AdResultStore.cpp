#include "AdResultStore.h"

#include <stdexcept>

#include "../gameserver/SqliteStatement.h"

namespace daifugo::adserver {

using gameserver::ExecSql;
using gameserver::OpenDatabase;
using gameserver::SqliteStatement;

AdResultStore::AdResultStore(const std::string& path) {
  db_ = OpenDatabase(path);
  SqliteStatement(db_, "PRAGMA journal_mode=WAL").Step();
  SqliteStatement(
      db_,
      "CREATE TABLE IF NOT EXISTS ad_result (id INTEGER PRIMARY KEY, kind TEXT NOT NULL,"
      " app_code TEXT NOT NULL, os_code INTEGER NOT NULL, result_type INTEGER NOT NULL,"
      " ad_code TEXT NOT NULL, received_at INTEGER NOT NULL DEFAULT (strftime('%s','now')))")
      .Run();
}

AdResultStore::~AdResultStore() {
  sqlite3_close(db_);
}

void AdResultStore::Add(const AdResultRow& row) {
  std::lock_guard lock(mutex_);
  SqliteStatement insert(db_,
                         "INSERT INTO ad_result (kind, app_code, os_code, result_type, ad_code)"
                         " VALUES (?, ?, ?, ?, ?)");
  insert.Bind(1, row.kind).Bind(2, row.appCode).Bind(3, row.osCode).Bind(4, row.resultType);
  insert.Bind(5, row.adCode).Run();
}

std::int64_t AdResultStore::Count(const std::string& kind) {
  std::lock_guard lock(mutex_);
  SqliteStatement count(db_, "SELECT COUNT(*) FROM ad_result WHERE kind = ?");
  count.Bind(1, kind);
  return count.Step() ? count.Int(0) : 0;
}

}  // namespace daifugo::adserver
