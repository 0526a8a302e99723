#pragma once
// A prepared SQLite statement. Values reach SQL only through Bind, never through the text.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace daifugo::gameserver {

// Opens (or creates) a database for use from several threads, waiting up to 5 s on a lock;
// throws with the path and SQLite's message when it cannot.
sqlite3* OpenDatabase(const std::string& path);
// A connection that finds the database locked waits up to 5 s, in short sleeps first.
void WaitOnLocks(sqlite3* db);
// Runs statements without parameters or rows; throws "sqlite: " and SQLite's message.
void ExecSql(sqlite3* db, const char* sql);
// Runs body inside BEGIN IMMEDIATE ... COMMIT; a throw rolls back and passes the error on.
void RunInTransaction(sqlite3* db, const std::function<void()>& body);

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, std::string_view value);
  SqliteStatement& BindNull(int index);

  // True while a row is available; false when done. Errors throw.
  bool Step();
  // Runs to completion (for statements without rows).
  void Run();
  void Reset();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace daifugo::gameserver
