#include "SqliteStatement.h"

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace daifugo::gameserver {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK) {
    throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
  sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool SqliteStatement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

namespace {

// Writes of the stores' connections wait for each other: short sleeps first, as a write holds
// the lock for well under a millisecond, then longer ones up to 5 s in all.
constexpr int kShortWaits = 50;
constexpr auto kShortWait = std::chrono::microseconds(100);
constexpr auto kLongWait = std::chrono::milliseconds(2);
constexpr int kLongWaits = 2500;

int WaitForLock(void*, int tries) {
  if (tries >= kShortWaits + kLongWaits) return 0;
  std::this_thread::sleep_for(tries < kShortWaits ? kShortWait : kLongWait);
  return 1;
}

}  // namespace

void WaitOnLocks(sqlite3* db) {
  sqlite3_busy_handler(db, &WaitForLock, nullptr);
}

sqlite3* OpenDatabase(const std::string& path) {
  // SQLite counts its memory under one lock of the whole process unless told not to: the
  // reading connections would queue for it on every allocation.
  static std::once_flag untracked;
  std::call_once(untracked, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open database " + path + ": " + message);
  }
  WaitOnLocks(db);
  // A log that grew while reads held it is cut back once it starts again from its beginning.
  sqlite3_exec(db, "PRAGMA journal_size_limit = 16777216", nullptr, nullptr, nullptr);
  return db;
}

void ExecSql(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    throw std::runtime_error("sqlite: " + text);
  }
}

void RunInTransaction(sqlite3* db, const std::function<void()>& body) {
  ExecSql(db, "BEGIN IMMEDIATE");
  try {
    body();
    ExecSql(db, "COMMIT");
  } catch (...) {
    // A failed rollback must not hide the error that caused it.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace daifugo::gameserver
