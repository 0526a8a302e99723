/*
 * Keeps received ad results in one SQLite table. The constructor opens the database, creates the
 * table if needed and lets Migrate add the batch columns and the unique index that AddBatch relies
 * on to drop repeats. AddBatch and Count share one connection and take the same mutex, so they run
 * one at a time.
 */
#include "AdResultStore.h"

#include <stdexcept>

#include "../gameserver/SqliteStatement.h"

namespace daifugo::adserver {

using gameserver::ExecSql;
using gameserver::OpenDatabase;
using gameserver::RunInTransaction;
using gameserver::SqliteStatement;

namespace {

// OR IGNORE skips a row whose kind, source and serial are already stored, so a resent batch
// succeeds without adding rows.
constexpr const char* kInsert =
    "INSERT OR IGNORE INTO ad_result (kind, app_code, os_code, result_type, ad_code,"
    " batch_source, serial) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

}  // namespace

AdResultStore::AdResultStore(const std::string& path) {
  db_ = OpenDatabase(path);
  SqliteStatement(db_, "PRAGMA journal_mode=WAL").Step();
  SqliteStatement(
      db_,
      "CREATE TABLE IF NOT EXISTS ad_result (id INTEGER PRIMARY KEY, kind TEXT NOT NULL,"
      " app_code TEXT NOT NULL, os_code INTEGER NOT NULL, result_type INTEGER NOT NULL,"
      " ad_code TEXT NOT NULL, received_at INTEGER NOT NULL DEFAULT (strftime('%s','now')))")
      .Run();
  // The statement above creates the table without the batch columns, so new and existing databases
  // both get them here, by the same path.
  Migrate();
}

AdResultStore::~AdResultStore() {
  sqlite3_close(db_);
}

bool AdResultStore::HasColumn(const char* column) {
  SqliteStatement info(db_, "SELECT 1 FROM pragma_table_info('ad_result') WHERE name = ?1");
  info.Bind(1, std::string_view(column));
  return info.Step();
}

void AdResultStore::Migrate() {
  // Results of a batch with an id carry the sending install and their serial number; older
  // rows have neither (NULLs never collide in the unique index).
  RunInTransaction(db_, [&] {
    if (!HasColumn("batch_source"))
      ExecSql(db_, "ALTER TABLE ad_result ADD COLUMN batch_source TEXT");
    if (!HasColumn("serial")) ExecSql(db_, "ALTER TABLE ad_result ADD COLUMN serial INTEGER");
    // The index names both new columns, so it has to come after they are added.
    ExecSql(db_,
            "CREATE UNIQUE INDEX IF NOT EXISTS ad_result_once"
            " ON ad_result (kind, batch_source, serial)");
  });
}

void AdResultStore::AddBatch(const AdResultBatch& batch) {
  std::lock_guard lock(mutex_);
  RunInTransaction(db_, [&] {
    SqliteStatement insert(db_, kInsert);
    // Serials count up from the first: firstSerial 40 with three entries stores 40, 41 and 42.
    // Entry order therefore matters, since a resend must give each result the same number.
    std::int64_t serial = batch.id ? batch.id->firstSerial : 0;
    for (const AdResultEntry& entry : batch.entries) {
      // SQLite does not accept new bindings on a statement that has been stepped until it is
      // reset.
      insert.Reset();
      insert.Bind(1, batch.kind).Bind(2, batch.appCode).Bind(3, batch.osCode);
      insert.Bind(4, entry.resultType).Bind(5, entry.adCode);
      if (batch.id) {
        insert.Bind(6, batch.id->source).Bind(7, serial++);
      } else {
        insert.BindNull(6).BindNull(7);
      }
      insert.Run();
    }
  });
}

std::int64_t AdResultStore::Count(const std::string& kind) {
  std::lock_guard lock(mutex_);
  SqliteStatement count(db_, "SELECT COUNT(*) FROM ad_result WHERE kind = ?");
  count.Bind(1, kind);
  return count.Step() ? count.Int(0) : 0;
}

}  // namespace daifugo::adserver
