// The account store's part for the client's own features: transfer codes and the transfer,
// icons and bug reports. Their tables are created when missing, beside the accounts.
#include <algorithm>
#include <stdexcept>

#include "AccountStore.h"
#include "RandomText.h"
#include "SqliteStatement.h"

namespace daifugo::gameserver {
namespace {

// Codes without look-alike characters, as users type them on another device; 12 of 32
// characters are 60 random bits, and lookups are rate-limited besides.
constexpr std::string_view kInheritAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// Also the least length at which IssueInheritCode keeps an existing code.
constexpr std::size_t kInheritCodeLength = 12;

// profile_changes holds one row per user and kind, which TakeProfileChange relies on for its
// conflict clause. bug_reports has no foreign key, so a report is accepted for any user id.
constexpr const char* kFeatureTables = R"sql(
CREATE TABLE IF NOT EXISTS icons (
  user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id),
  png     BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS profile_changes (
  user_id INTEGER NOT NULL REFERENCES accounts(user_id),
  kind    INTEGER NOT NULL,
  day     TEXT NOT NULL,
  asked   INTEGER NOT NULL,
  PRIMARY KEY (user_id, kind)
);
CREATE TABLE IF NOT EXISTS bug_reports (
  report_id    INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id      INTEGER NOT NULL,
  os_detail    TEXT NOT NULL,
  device_model TEXT NOT NULL,
  stack_trace  TEXT NOT NULL,
  created_at   TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql";

}  // namespace

// Runs at every opening and leaves user_version alone. IF NOT EXISTS skips tables already there,
// so a column added to the text above would not reach an existing database.
void AccountStore::MigrateFeatures() {
  ExecSql(db_, kFeatureTables);
}

// Reading and storing happen under one lock, so two requests at once get the same code instead of
// replacing each other's.
std::string AccountStore::IssueInheritCode(std::int64_t userId) {
  std::lock_guard lock(mutex_);
  SqliteStatement& select = Prepared("SELECT inherit_code FROM accounts WHERE user_id = ?1");
  select.Bind(1, userId);
  if (!select.Step()) {
    select.Reset();
    throw std::runtime_error("no such account");
  }
  std::string code = ShownCode(select.Text(0));
  select.Reset();
  // A code sealed under another secret reads as empty here, so it is replaced as well, and the old
  // one stops working.
  if (code.size() >= kInheritCodeLength) return code;
  code = RandomText::From(kInheritAlphabet, kInheritCodeLength);
  StoreCode(userId, code);
  return code;
}

// Without a row the result keeps its defaults, an empty day and asked false, so a missing account
// looks like one that never changed anything.
AccountStore::ProfileChange AccountStore::GetProfileChange(std::int64_t userId, int kind) {
  std::lock_guard lock(mutex_);
  SqliteStatement& select =
      Prepared("SELECT day, asked FROM profile_changes WHERE user_id = ?1 AND kind = ?2");
  select.Bind(1, userId).Bind(2, static_cast<std::int64_t>(kind));
  ProfileChange change;
  if (select.Step()) {
    change.day = select.Text(0);
    change.asked = select.Int(1) != 0;
  }
  select.Reset();
  return change;
}

// The first change inserts a row and counts. A second on the same day meets the conflict, fails
// the WHERE and changes nothing. On another day the row is updated and counts again. Days are only
// compared for being different, so an earlier day counts too.
bool AccountStore::TakeProfileChange(std::int64_t userId, int kind, std::string_view day) {
  std::lock_guard lock(mutex_);
  Prepared(
      "INSERT INTO profile_changes (user_id, kind, day, asked) VALUES (?1, ?2, ?3, 0) "
      "ON CONFLICT (user_id, kind) DO UPDATE SET day = excluded.day, asked = 0 "
      "WHERE profile_changes.day <> excluded.day")
      .Bind(1, userId)
      .Bind(2, static_cast<std::int64_t>(kind))
      .Bind(3, day)
      .Run();
  // Must be read before mutex_ is released, as the next write on this connection replaces the
  // number.
  return sqlite3_changes(db_) == 1;
}

// With account 1 on device A moving to account 2's device B, account 1 ends on B with its code
// cleared, and account 2 ends on A marked as moved.
bool AccountStore::TransferAccount(std::int64_t moving, std::int64_t receiving) {
  std::lock_guard lock(mutex_);
  SqliteStatement& select = Prepared("SELECT term_id, moved FROM accounts WHERE user_id = ?1");
  // Tells whether the account exists and has not moved; termId stays unset when it has no device.
  // Both calls share one statement, hence the reset before returning.
  auto read = [&select](std::int64_t userId, std::optional<std::string>* termId) {
    select.Bind(1, userId);
    bool usable = false;
    if (select.Step()) {
      usable = select.Int(1) == 0;
      if (!select.IsNull(0)) *termId = select.Text(0);
    }
    select.Reset();
    return usable;
  };
  std::optional<std::string> oldDevice, newDevice;
  // The receiving account must have a device to hand over, while the moving one may have none.
  // Nothing has been written yet when this returns false.
  if (moving == receiving || !read(moving, &oldDevice) || !read(receiving, &newDevice) ||
      !newDevice) {
    return false;
  }
  RunInTransaction(db_, [&] {
    // term_id is UNIQUE, so the ids cannot be swapped directly: the moving account first lets go
    // of its device, the receiving one then takes that id and thereby frees its own, and only then
    // can the moving account take it.
    Prepared("UPDATE accounts SET term_id = NULL WHERE user_id = ?1").Bind(1, moving).Run();
    SqliteStatement& leave =
        Prepared("UPDATE accounts SET term_id = ?2, moved = 1 WHERE user_id = ?1");
    leave.Bind(1, receiving);
    if (oldDevice) {
      leave.Bind(2, *oldDevice);
    } else {
      // The moving account had no device, so nobody is left to be told; the receiving account is
      // still marked as moved and ends without a device.
      leave.BindNull(2);
    }
    leave.Run();
    Prepared(
        "UPDATE accounts SET term_id = ?2, inherit_code = '', inherit_hash = '' WHERE user_id = ?1")
        .Bind(1, moving)
        .Bind(2, *newDevice)
        .Run();
    // A push token stays with the device that registered it: the two accounts swap theirs.
    Prepared(
        "UPDATE accounts SET pn_token = (SELECT pn_token FROM accounts o WHERE o.user_id = "
        "CASE accounts.user_id WHEN ?1 THEN ?2 ELSE ?1 END) WHERE user_id IN (?1, ?2)")
        .Bind(1, moving)
        .Bind(2, receiving)
        .Run();
  });
  return true;
}

// user_id is the primary key, so a new icon replaces the old one. The bytes are stored unchecked,
// and the account must exist for the foreign key to hold.
void AccountStore::SetIcon(std::int64_t userId, std::string_view png) {
  std::lock_guard lock(mutex_);
  if (png.empty()) {
    Prepared("DELETE FROM icons WHERE user_id = ?1").Bind(1, userId).Run();
    return;
  }
  Prepared("INSERT OR REPLACE INTO icons (user_id, png) VALUES (?1, ?2)")
      .Bind(1, userId)
      .Bind(2, png)
      .Run();
}

// Writes the same column as the operator marks icon_bad and icon_lock, so it replaces such a mark
// without asking.
void AccountStore::SetIconStatus(std::int64_t userId, int iconStatus) {
  std::lock_guard lock(mutex_);
  Prepared("UPDATE accounts SET icon_status = ?2 WHERE user_id = ?1")
      .Bind(1, userId)
      .Bind(2, static_cast<std::int64_t>(iconStatus))
      .Run();
}

// With a budget of 100 and icons of 60, 50 and 30 bytes, the first is taken, the second is left
// out because only 40 remain, and the third still fits. Users without an icon appear in neither
// result. leftOut must not be null.
std::map<std::int64_t, std::string> AccountStore::Icons(std::span<const std::int64_t> userIds,
                                                        std::size_t budgetBytes,
                                                        std::vector<std::int64_t>* leftOut) {
  std::lock_guard lock(mutex_);
  // The length of a text counts characters up to the first zero byte; the cast to BLOB makes it
  // count all bytes, as PNG data needs.
  SqliteStatement& size =
      Prepared("SELECT length(CAST(png AS BLOB)) FROM icons WHERE user_id = ?1");
  SqliteStatement& select = Prepared("SELECT png FROM icons WHERE user_id = ?1");
  std::map<std::int64_t, std::string> icons;
  std::size_t taken = 0;
  for (std::int64_t id : userIds) {
    // A repeated id whose icon was already taken is not charged to the budget again.
    if (icons.contains(id)) continue;
    size.Bind(1, id);
    const bool found = size.Step();
    const auto bytes = found ? static_cast<std::size_t>(size.Int(0)) : 0;
    size.Reset();
    if (!found) continue;
    // The first icon may exceed the budget by itself. Capping taken at the budget then leaves 0,
    // where a plain unsigned subtraction would wrap round to a huge remainder.
    if (!icons.empty() && bytes > budgetBytes - std::min(taken, budgetBytes)) {
      leftOut->push_back(id);
      continue;
    }
    select.Bind(1, id);
    if (select.Step()) icons[id] = select.Text(0);
    select.Reset();
    taken += bytes;
  }
  return icons;
}

// Each call adds a row; equal reports are not merged.
void AccountStore::AddBugReport(std::int64_t userId, std::string_view osDetail,
                                std::string_view deviceModel, std::string_view stackTrace) {
  std::lock_guard lock(mutex_);
  Prepared(
      "INSERT INTO bug_reports (user_id, os_detail, device_model, stack_trace) "
      "VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, userId)
      .Bind(2, osDetail)
      .Bind(3, deviceModel)
      .Bind(4, stackTrace)
      .Run();
}

// report_id grows with each insert, so sorting by it gives the order of arrival.
std::vector<std::string> AccountStore::BugReports(std::int64_t userId) {
  std::lock_guard lock(mutex_);
  SqliteStatement& select =
      Prepared("SELECT stack_trace FROM bug_reports WHERE user_id = ?1 ORDER BY report_id");
  select.Bind(1, userId);
  std::vector<std::string> reports;
  while (select.Step()) reports.push_back(select.Text(0));
  return reports;
}

// The check and the update share one lock, so two accounts cannot both claim a free token.
bool AccountStore::SetPushToken(std::int64_t userId, std::string_view token) {
  std::lock_guard lock(mutex_);
  // Empty means no token and may be held by many accounts, so it skips the check. Registering its
  // own token again passes too, as the query leaves the account itself out.
  if (!token.empty()) {
    SqliteStatement& holder =
        Prepared("SELECT 1 FROM accounts WHERE pn_token = ?2 AND user_id <> ?1 LIMIT 1");
    holder.Bind(1, userId).Bind(2, token);
    const bool taken = holder.Step();
    holder.Reset();
    if (taken) return false;
  }
  SqliteStatement& update = Prepared("UPDATE accounts SET pn_token = ?2 WHERE user_id = ?1");
  update.Bind(1, userId).Bind(2, token).Run();
  return true;
}

}  // namespace daifugo::gameserver
