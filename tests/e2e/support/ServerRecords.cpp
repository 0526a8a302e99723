/*
 * Reads the game server's tables back with plain SQL. Each query goes through EachRow, which opens
 * a connection, hands the rows to a lambda and closes it again, so no state is kept between calls
 * and a later call can see newer rows. A database that cannot be opened looks the same to the
 * caller as an empty table.
 */
#include "support/ServerRecords.h"

#include <sqlite3.h>

#include <functional>

namespace e2e {

namespace {

std::string Text(sqlite3_stmt* row, int column) {
  // SQLite gives a null pointer for an SQL NULL, from which a string must not be built. The text
  // belongs to the statement and lasts only until the next step, hence the copy.
  const unsigned char* text = sqlite3_column_text(row, column);
  return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

// Runs the query over a read-only connection, one call per row; nothing when the database
// or the table is not there yet.
void EachRow(const std::filesystem::path& database, const char* sql,
             const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // The server may be writing at the same moment; a locked database is retried for up to 2
    // seconds before SQLite reports it busy.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
    }
    // Runs after a failed prepare too, where the statement is null and this does nothing. It has
    // to come before the close, which refuses while a statement is still open.
    sqlite3_finalize(statement);
  }
  // Also needed when the open failed, since SQLite usually hands out a handle even then.
  sqlite3_close(db);
}

}  // namespace

std::vector<StoredGameReport> ServerRecords::GameReports() const {
  std::vector<StoredGameReport> reports;
  EachRow(database_,
          "SELECT user_id, game_mode, game_id, round_cnt, action FROM game_reports "
          "ORDER BY report_id",
          [&](sqlite3_stmt* r) {
            // Columns count from 0 in the order of the SELECT list, and the braces fill the struct
            // in the order of its fields, so the three change together.
            reports.push_back({sqlite3_column_int64(r, 0), sqlite3_column_int64(r, 1), Text(r, 2),
                               sqlite3_column_int64(r, 3), Text(r, 4)});
          });
  return reports;
}

std::vector<StoredRankingScore> ServerRecords::RankingScores() const {
  std::vector<StoredRankingScore> scores;
  // Sorted by ranking only; the order of users within one ranking is not fixed.
  EachRow(database_, "SELECT ranking_id, user_id, score FROM ranking_scores ORDER BY ranking_id",
          [&](sqlite3_stmt* r) {
            scores.push_back({Text(r, 0), sqlite3_column_int64(r, 1), sqlite3_column_int64(r, 2)});
          });
  return scores;
}

std::vector<std::string> ServerRecords::BugReports() const {
  std::vector<std::string> reports;
  EachRow(database_, "SELECT stack_trace FROM bug_reports ORDER BY report_id",
          [&](sqlite3_stmt* r) { reports.push_back(Text(r, 0)); });
  return reports;
}

std::int64_t ServerRecords::Count(const char* sql) const {
  std::int64_t count = 0;
  EachRow(database_, sql, [&](sqlite3_stmt* r) { count = sqlite3_column_int64(r, 0); });
  return count;
}

std::int64_t ServerRecords::Accounts() const {
  return Count("SELECT COUNT(*) FROM accounts");
}

std::string ServerRecords::NicknameOf(const std::string& termId) const {
  std::string name;
  // EachRow binds no parameters, so all accounts are read and the id is compared here, which keeps
  // it out of the SQL text.
  EachRow(database_, "SELECT term_id, nickname FROM accounts", [&](sqlite3_stmt* r) {
    if (Text(r, 0) == termId) name = Text(r, 1);
  });
  return name;
}

std::int64_t ServerRecords::NoticeReads() const {
  return Count("SELECT COUNT(*) FROM notice_reads");
}

std::vector<std::int64_t> ServerRecords::UserIds() const {
  std::vector<std::int64_t> ids;
  EachRow(database_, "SELECT user_id FROM accounts ORDER BY user_id",
          [&](sqlite3_stmt* r) { ids.push_back(sqlite3_column_int64(r, 0)); });
  return ids;
}

std::vector<StoredBlock> ServerRecords::Blocks() const {
  std::vector<StoredBlock> blocks;
  EachRow(database_, "SELECT user_id, target_id, reason, game_id FROM blocks ORDER BY block_id",
          [&](sqlite3_stmt* r) {
            blocks.push_back({sqlite3_column_int64(r, 0), sqlite3_column_int64(r, 1),
                              sqlite3_column_int64(r, 2), Text(r, 3)});
          });
  return blocks;
}

}  // namespace e2e
