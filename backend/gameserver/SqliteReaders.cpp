#include "SqliteReaders.h"

#include <functional>
#include <stdexcept>
#include <thread>

namespace daifugo::gameserver {
namespace {

// The batches open on this thread, innermost first through their outer links.
thread_local SqliteReaders::Batch* openBatches = nullptr;

}  // namespace

SqliteReaders::Connection::Connection(const std::string& path) {
  // No mutex of SQLite's own: a lease gives the connection to one thread at a time.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open database " + path + ": " + message);
  }
  WaitOnLocks(db_);
  // Opened read-write so that it shares the writer's WAL index, but it never writes.
  ExecSql(db_, "PRAGMA query_only = 1");
}

SqliteReaders::Connection::~Connection() {
  statements_.clear();  // statements first: the connection closes only without them
  sqlite3_close(db_);
}

SqliteStatement& SqliteReaders::Connection::Prepared(std::string_view sql) {
  auto found = statements_.find(sql);  // found without a copy of the text
  if (found == statements_.end()) {
    std::string text(sql);
    auto statement = std::make_unique<SqliteStatement>(db_, text);
    found = statements_.emplace(std::move(text), std::move(statement)).first;
  }
  found->second->Reset();
  return *found->second;
}

bool SqliteReaders::Connection::HoldRead() {
  sqlite3_busy_handler(db_, nullptr, nullptr);  // a held read is never worth a wait
  if (sqlite3_exec(db_, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
      SQLITE_OK) {
    return true;
  }
  LetGo();
  return false;
}

void SqliteReaders::Connection::LetGo() {
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

void SqliteReaders::Connection::BeginBatch() {
  Prepared("BEGIN").Run();  // kept prepared: a batch costs no parse of its own
}

void SqliteReaders::Connection::EndBatch() {
  EndReads();
  try {
    Prepared("COMMIT").Run();
  } catch (const std::exception&) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);  // a read has nothing to keep
  }
}

void SqliteReaders::Connection::EndReads() {
  for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s != nullptr;
       s = sqlite3_next_stmt(db_, s)) {
    if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
  }
}

SqliteReaders::Lease::~Lease() {
  if (owned_) {
    owner_.GiveBack(shelf_, std::move(owned_));
  } else {
    used_->EndReads();  // the batch's read goes on
  }
}

SqliteReaders::Batch::Batch(SqliteReaders& owner)
    : owner_(owner),
      outer_(openBatches),
      shelf_(owner.ShelfOfThisThread()),
      connection_(owner.TakeConnection(shelf_)) {
  connection_->BeginBatch();
  openBatches = this;
}

SqliteReaders::Batch::~Batch() {
  openBatches = outer_;
  connection_->EndBatch();
  owner_.GiveBack(shelf_, std::move(connection_));
}

std::size_t SqliteReaders::ShelfOfThisThread() const {
  return std::hash<std::thread::id>{}(std::this_thread::get_id()) % kShelves;
}

SqliteReaders::Batch* SqliteReaders::OpenBatch() const {
  for (Batch* batch = openBatches; batch != nullptr; batch = batch->outer_) {
    if (&batch->owner_ == this) return batch;
  }
  return nullptr;
}

std::unique_ptr<SqliteReaders::Connection> SqliteReaders::TakeConnection(std::size_t shelf) {
  {
    Shelf& s = shelves_[shelf];
    const std::lock_guard lock(s.mutex);
    if (!s.idle.empty()) {
      std::unique_ptr<Connection> connection = std::move(s.idle.back());
      s.idle.pop_back();
      return connection;
    }
  }
  return std::make_unique<Connection>(path_);
}

SqliteReaders::Lease SqliteReaders::Take() {
  if (Batch* batch = OpenBatch()) return Lease(*this, *batch->connection_);
  const std::size_t shelf = ShelfOfThisThread();
  return Lease(*this, shelf, TakeConnection(shelf));
}

void SqliteReaders::TurnPin() {
  const std::unique_lock lock(pinMutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;  // another thread turns it
  const auto now = std::chrono::steady_clock::now();
  if (pinned_) {
    if (now - pinTurnedAt_ < kPinHold) return;
    pin_->LetGo();
  } else {
    if (pin_ && now - pinTurnedAt_ < kPinGap) return;
    if (!pin_) pin_ = std::make_unique<Connection>(path_);
    if (!pin_->HoldRead()) return;
  }
  pinned_ = !pinned_;
  pinTurnedAt_ = now;
}

void SqliteReaders::GiveBack(std::size_t shelf, std::unique_ptr<Connection> connection) {
  if (!connection) return;
  connection->EndReads();
  TurnPin();
  Shelf& s = shelves_[shelf];
  const std::lock_guard lock(s.mutex);
  s.idle.push_back(std::move(connection));
}

}  // namespace daifugo::gameserver
