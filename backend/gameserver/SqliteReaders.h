#pragma once
// Read-only connections to one database, as many as threads read at once: in WAL mode their
// reads run side by side, never behind the writer's connection or each other. A connection
// is lent to one thread at a time and keeps its prepared statements; the idle connections are
// kept in shelves by thread, so that threads seldom reach for the same shelf at once.

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "SqliteStatement.h"

namespace daifugo::gameserver {

class SqliteReaders {
 public:
  // The database must exist (its writer made it) before the first Take.
  explicit SqliteReaders(std::string path) : path_(std::move(path)) {}
  SqliteReaders(const SqliteReaders&) = delete;
  SqliteReaders& operator=(const SqliteReaders&) = delete;

  class Connection {
   public:
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The statement for `sql`, reset and ready to bind.
    SqliteStatement& Prepared(std::string_view sql);
    // Ends every read still open, so that the next borrower sees the newest data.
    void EndReads();
    // Holds a read open until LetGo; false (nothing held) when the read cannot begin at once.
    bool HoldRead();
    void LetGo();
    // Begins a read transaction that lasts until EndBatch, over every statement between.
    void BeginBatch();
    void EndBatch();

   private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
  };

  // One connection for the holder's use, given back when the lease ends. Inside a Batch of
  // the same pool on the same thread the lease borrows the batch's connection and its read.
  class Lease {
   public:
    Lease(SqliteReaders& owner, std::size_t shelf, std::unique_ptr<Connection> connection)
        : owner_(owner), shelf_(shelf), used_(connection.get()), owned_(std::move(connection)) {}
    Lease(SqliteReaders& owner, Connection& borrowed)
        : owner_(owner), shelf_(0), used_(&borrowed) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection* operator->() const { return used_; }

   private:
    SqliteReaders& owner_;
    std::size_t shelf_;
    Connection* used_;
    std::unique_ptr<Connection> owned_;
  };

  // The reads of this pool that one thread makes while the batch lives share one connection
  // and one read transaction, begun by the first of them and ended with the batch: a batch
  // must wrap a few reads of one answer only, so that the log can still start again.
  class Batch {
   public:
    explicit Batch(SqliteReaders& owner);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    friend class SqliteReaders;
    SqliteReaders& owner_;
    Batch* outer_;
    std::size_t shelf_;
    std::unique_ptr<Connection> connection_;
  };

  Lease Take();

 private:
  struct Shelf {
    std::mutex mutex;  // guards the idle list only, never a read
    std::vector<std::unique_ptr<Connection>> idle;
  };
  static constexpr std::size_t kShelves = 16;

  std::size_t ShelfOfThisThread() const;
  std::unique_ptr<Connection> TakeConnection(std::size_t shelf);
  void GiveBack(std::size_t shelf, std::unique_ptr<Connection> connection);
  // The innermost batch of this pool open on this thread, if any.
  Batch* OpenBatch() const;
  // One connection of the pool holds a read open for kPinHold at a time: the file's locks then
  // stay taken in this process, and the other reads begin and end without a call to the
  // system's locks each (made under one mutex of the file for all connections). Between the
  // holds it lets go for kPinGap, so that a checkpoint can copy the whole log back and the
  // log can start again from its beginning: the log does not grow for want of it.
  void TurnPin();

  static constexpr std::chrono::milliseconds kPinHold{250};
  static constexpr std::chrono::milliseconds kPinGap{25};
  const std::string path_;
  std::mutex pinMutex_;
  std::unique_ptr<Connection> pin_;
  bool pinned_ = false;
  std::chrono::steady_clock::time_point pinTurnedAt_;
  std::array<Shelf, kShelves> shelves_;
};

}  // namespace daifugo::gameserver
