#pragma once
// Accounts and operator notices in SQLite (WAL). The schema is created and migrated when the
// store opens. Writes go one at a time through one connection, guarded by a mutex; the
// lookups of every request (accounts, notices) read on connections of their own, side by side.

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
#include "AccountStoreCodes.h"
#include "SqliteReaders.h"

namespace daifugo::gameserver {

class SqliteStatement;

class AccountStore {
 public:
  explicit AccountStore(const std::string& path);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  static constexpr int kSchemaVersion = 2;

  // From now on transfer codes are kept as a keyed hash and a sealed copy under keys from
  // `secret`; codes an older server kept as they are are converted at once.
  void ProtectInheritCodes(std::string_view secret);

  std::optional<Account> FindByTermId(std::string_view termId);
  std::optional<Account> FindByFriendId(std::string_view friendId);
  std::optional<Account> FindByUserId(std::int64_t userId);
  std::vector<Account> FindByInherit(std::string_view nickname, std::string_view inheritCode);
  Account Create(std::string_view termId, std::string_view nickname);
  void UpdateNickname(std::int64_t userId, std::string_view nickname);
  // The device leaves a transferred account, so that it can be given a new one.
  void DetachDevice(std::int64_t userId);
  // Marks the account of a device as transferred away (used by the transfer and test setups).
  void MarkMoved(std::string_view termId);
  bool TermIdInUse(std::string_view termId);
  // Friend ids of new accounts follow from `seed` instead of the random generator, the same
  // sequence on every run (test setups whose pictures show the ids).
  void SeedFriendIds(std::uint64_t seed);

  // ---- the client's own features (AccountStoreFeatures.cpp) ----
  // The account's transfer code; a new random one when it has none (or only a short one).
  std::string IssueInheritCode(std::int64_t userId);
  // Moves account `moving` to the device of account `receiving`, whose device had it: that
  // device's throwaway account takes the old device's id marked as moved, so the old device
  // hears of the transfer at its next start. The used code is spent. False when either
  // account is gone or moved.
  bool TransferAccount(std::int64_t moving, std::int64_t receiving);
  // The user's icon (PNG bytes); empty bytes remove it.
  void SetIcon(std::int64_t userId, std::string_view png);
  void SetIconStatus(std::int64_t userId, int iconStatus);
  // The account's push token ("" none). A token belongs to the account that registered it
  // first until that account gives it up (unregisters it, or its device leaves it): false,
  // and nothing changed, while another account holds it.
  bool SetPushToken(std::int64_t userId, std::string_view token);
  // The icons of those users that have one, in the order asked, up to `budgetBytes` in all:
  // the ids whose icon would pass the budget go to *leftOut instead (the first icon found is
  // always taken, so that a caller asking again makes progress).
  std::map<std::int64_t, std::string> Icons(std::span<const std::int64_t> userIds,
                                            std::size_t budgetBytes,
                                            std::vector<std::int64_t>* leftOut);
  void AddBugReport(std::int64_t userId, std::string_view osDetail, std::string_view deviceModel,
                    std::string_view stackTrace);
  // The stack texts of a user's bug reports, oldest first (tests and operators).
  std::vector<std::string> BugReports(std::int64_t userId);

  // The account's profile changes of one kind (1 icon, 2 name): the day ("YYYY-MM-DD") of
  // the last counted one ("" before any) and whether a change was asked for since.
  struct ProfileChange {
    std::string day;
    bool asked = false;
  };
  ProfileChange GetProfileChange(std::int64_t userId, int kind);
  // Counts a change of that kind on `day` unless one was counted that day already; whether
  // it was counted (at once, so that changes sent together cannot all pass).
  bool TakeProfileChange(std::int64_t userId, int kind, std::string_view day);

  // An operator's mark on an account: "ngname" (the name was rejected), "icon_bad",
  // "icon_lock", "lock_chat", "lock_time", "lock_name" or "lock_zenkoku". False for any other.
  bool SetOperatorFlag(std::int64_t userId, std::string_view flag);
  static bool IsOperatorFlag(std::string_view flag);
  // A notice for every account, unless one with the same title and text exists.
  void AddNotice(std::string_view date, std::string_view title, std::string_view text);
  std::vector<Notice> UnreadNotices(std::int64_t userId);
  // While the batch lives, this thread's reads share one read transaction.
  SqliteReaders::Batch BatchReads() { return SqliteReaders::Batch(readers_); }
  void MarkNoticesRead(std::int64_t userId, std::span<const std::int64_t> noticeIds);

 private:
  void Migrate();
  void MigrateFeatures();
  std::optional<Account> FindOne(std::string_view sql, std::string_view value);
  // The account's transfer code as its owner sees it, from the stored form (callers hold mutex_).
  void RevealCode(Account& account) const;
  std::string ShownCode(const std::string& stored) const;
  // Stores a new code of the account in the protected form when codes are protected.
  void StoreCode(std::int64_t userId, const std::string& code);
  // The prepared statement for `sql`, reset and ready to bind; kept for the store's life, so
  // the hot requests skip SQL compilation. Callers hold mutex_.
  SqliteStatement& Prepared(const std::string& sql);
  std::string NewFriendId();  // callers hold mutex_

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  SqliteReaders readers_;
  std::map<std::string, std::unique_ptr<SqliteStatement>> statements_;
  bool seededFriendIds_ = false;  // false: random friend ids
  std::uint64_t friendIdState_ = 0;
  std::unique_ptr<AccountStoreCodes> codes_;  // null: codes are kept as they are
};

}  // namespace daifugo::gameserver
