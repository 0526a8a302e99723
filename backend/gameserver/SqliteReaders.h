#pragma once
// Read-only connections to one database, as many as threads read at once: in WAL mode their
// reads run side by side, never behind the writer's connection or each other. A connection
// is lent to one thread at a time and keeps its prepared statements.

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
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
    SqliteStatement& Prepared(const std::string& sql);
    // Ends every read still open, so that the next borrower sees the newest data.
    void EndReads();

   private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
  };

  // One connection for the holder's use, given back when the lease ends.
  class Lease {
   public:
    Lease(SqliteReaders& owner, std::unique_ptr<Connection> connection)
        : owner_(owner), connection_(std::move(connection)) {}
    ~Lease() { owner_.GiveBack(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection* operator->() const { return connection_.get(); }

   private:
    SqliteReaders& owner_;
    std::unique_ptr<Connection> connection_;
  };

  Lease Take();

 private:
  void GiveBack(std::unique_ptr<Connection> connection);

  const std::string path_;
  std::mutex mutex_;  // guards the idle list only, never a read
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace daifugo::gameserver
