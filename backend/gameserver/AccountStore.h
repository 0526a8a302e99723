#pragma once
// Accounts and operator notices in SQLite (WAL). The schema is created and migrated when the
// store opens. One connection serves every request thread, guarded by a mutex: the statements
// are short and the database is local.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"

namespace daifugo::gameserver {

class SqliteStatement;

class AccountStore {
 public:
  explicit AccountStore(const std::string& path);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  static constexpr int kSchemaVersion = 1;

  std::optional<Account> FindByTermId(std::string_view termId);
  std::optional<Account> FindByFriendId(std::string_view friendId);
  std::vector<Account> FindByInherit(std::string_view nickname, std::string_view inheritCode);
  Account Create(std::string_view termId, std::string_view nickname);
  void UpdateNickname(std::int64_t userId, std::string_view nickname);
  // The device leaves a transferred account, so that it can be given a new one.
  void DetachDevice(std::int64_t userId);
  // Marks the account of a device as transferred away (used by the transfer and test setups).
  void MarkMoved(std::string_view termId);
  bool TermIdInUse(std::string_view termId);

  std::vector<Notice> UnreadNotices(std::int64_t userId);
  void MarkNoticesRead(std::int64_t userId, std::span<const std::int64_t> noticeIds);

 private:
  void Migrate();
  std::optional<Account> FindOne(std::string_view sql, std::string_view value);
  // The prepared statement for `sql`, reset and ready to bind; kept for the store's life, so
  // the hot requests skip SQL compilation. Callers hold mutex_.
  SqliteStatement& Prepared(const std::string& sql);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::map<std::string, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace daifugo::gameserver
