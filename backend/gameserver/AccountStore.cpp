/*
 * Creates, finds and updates accounts, operator marks and notices in one SQLite file. Opening the
 * store sets up the connection and then brings the tables up to date, so the other methods can
 * rely on the current schema. Most lookups lease a reader connection, while writes and the
 * transfer code lookup use db_ and its cached statements under mutex_. Rows pass through
 * ReadAccount with the transfer code still in its stored form, and RevealCode then turns it into
 * the readable one. Until ProtectInheritCodes has run, new codes are stored plain and sealed ones
 * read as empty.
 */
#include "AccountStore.h"

#include <stdexcept>

#include "RandomText.h"
#include "SqliteStatement.h"

namespace daifugo::gameserver {
namespace {

// ReadAccount reads by position, so this order and its indexes must change together.
constexpr std::string_view kAccountColumns =
    "user_id, term_id, user_code, friend_id, nickname, inherit_code, icon_status, ngname, "
    "lock_chat, lock_time, lock_name, lock_zenkoku, pn_token, moved";

// term_id is UNIQUE yet may be NULL: SQLite lets any number of rows hold NULL there, so many
// accounts can be without a device at once. AUTOINCREMENT keeps the id of a deleted row from being
// given out again.
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  user_id      INTEGER PRIMARY KEY AUTOINCREMENT,
  term_id      TEXT UNIQUE,
  user_code    TEXT NOT NULL,
  friend_id    TEXT NOT NULL UNIQUE,
  nickname     TEXT NOT NULL,
  inherit_code TEXT NOT NULL,
  icon_status  INTEGER NOT NULL DEFAULT -1,
  ngname       INTEGER NOT NULL DEFAULT 0,
  lock_chat    INTEGER NOT NULL DEFAULT 0,
  lock_time    INTEGER NOT NULL DEFAULT 0,
  lock_name    INTEGER NOT NULL DEFAULT 0,
  lock_zenkoku INTEGER NOT NULL DEFAULT 0,
  pn_token     TEXT NOT NULL DEFAULT '',
  moved        INTEGER NOT NULL DEFAULT 0,
  created_at   TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE TABLE IF NOT EXISTS notices (
  notice_id INTEGER PRIMARY KEY AUTOINCREMENT,
  date      TEXT NOT NULL,
  title     TEXT NOT NULL,
  text      TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS notice_reads (
  user_id   INTEGER NOT NULL REFERENCES accounts(user_id),
  notice_id INTEGER NOT NULL REFERENCES notices(notice_id),
  PRIMARY KEY (user_id, notice_id)
);
)sql";

// Existing rows start with an empty inherit_hash, which ProtectInheritCodes fills later. ADD
// COLUMN fails when the column is already there, so this must run just once per database; the
// version check in Migrate sees to that.
constexpr const char* kSchemaV2 = R"sql(
ALTER TABLE accounts ADD COLUMN inherit_hash TEXT NOT NULL DEFAULT '';
CREATE INDEX IF NOT EXISTS accounts_inherit ON accounts (nickname, inherit_hash);
)sql";

// The condition is pasted into the SQL as it stands, so it must be fixed text, with values left to
// bound parameters.
std::string SelectAccountsWhere(std::string_view condition) {
  return "SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE " +
         std::string(condition);
}

// The row must come from a SelectAccountsWhere query. inheritCode is still the stored form here,
// possibly sealed, so callers run RevealCode before handing the account out.
Account ReadAccount(const SqliteStatement& row) {
  Account a;
  a.userId = row.Int(0);
  a.termId = row.Text(1);
  a.userCode = row.Text(2);
  a.friendId = row.Text(3);
  a.nickname = row.Text(4);
  a.inheritCode = row.Text(5);
  a.iconStatus = static_cast<int>(row.Int(6));
  a.ngName = row.Int(7) != 0;
  a.lockChat = row.Int(8) != 0;
  a.lockTime = row.Int(9) != 0;
  a.lockName = row.Int(10) != 0;
  a.lockZenkoku = row.Int(11) != 0;
  a.pnToken = row.Text(12);
  a.moved = row.Int(13) != 0;
  return a;
}

constexpr std::string_view kDigits = "0123456789";

// The operator marks and the fixed statement each one runs.
struct OperatorFlag {
  std::string_view name;
  const char* sql;
};
// Operator text is only compared with these names and never becomes part of a statement. icon_bad
// and icon_lock write the same column, so the later mark replaces the earlier one. No entry takes
// a mark back.
constexpr OperatorFlag kOperatorFlags[] = {
    {"ngname", "UPDATE accounts SET ngname = 1 WHERE user_id = ?1"},
    {"icon_bad", "UPDATE accounts SET icon_status = 3 WHERE user_id = ?1"},
    {"icon_lock", "UPDATE accounts SET icon_status = 4 WHERE user_id = ?1"},
    {"lock_chat", "UPDATE accounts SET lock_chat = 1 WHERE user_id = ?1"},
    {"lock_time", "UPDATE accounts SET lock_time = 1 WHERE user_id = ?1"},
    {"lock_name", "UPDATE accounts SET lock_name = 1 WHERE user_id = ?1"},
    {"lock_zenkoku", "UPDATE accounts SET lock_zenkoku = 1 WHERE user_id = ?1"},
};

// The pointer leads into the constant table, so it stays valid for the whole run; null means an
// unknown name.
const OperatorFlag* FindOperatorFlag(std::string_view name) {
  for (const OperatorFlag& flag : kOperatorFlags) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

}  // namespace

AccountStore::AccountStore(const std::string& path) : readers_(path) {
  db_ = OpenDatabase(path);
  // WAL mode lets other connections read while this one writes. It is recorded in the database
  // file, whereas synchronous and foreign_keys hold for this connection alone and must be set at
  // each opening.
  ExecSql(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  Migrate();
  MigrateFeatures();
}

AccountStore::~AccountStore() {
  statements_.clear();  // statements first: the connection closes only without them
  sqlite3_close(db_);
}

// The SQL text is the key, so two uses of the same text share one statement, and asking for it
// again ends a read still running on it. The reference stays good when the map grows, because the
// map holds pointers.
SqliteStatement& AccountStore::Prepared(const std::string& sql) {
  std::unique_ptr<SqliteStatement>& statement = statements_[sql];
  if (!statement) statement = std::make_unique<SqliteStatement>(db_, sql);
  statement->Reset();
  return *statement;
}

// Steps the schema up from the stored user_version: a new database reads 0 and runs both steps, a
// version 1 database only the second. Each step raises the version in the same transaction as its
// tables, so an interrupted step leaves the old number and runs again at the next opening.
void AccountStore::Migrate() {
  SqliteStatement query(db_, "PRAGMA user_version");
  const std::int64_t version = query.Step() ? query.Int(0) : 0;
  // A newer schema may hold data this code would misread, so the store refuses to open.
  if (version > kSchemaVersion) {
    throw std::runtime_error("database schema is newer than this server");
  }
  if (version < 1) {
    ExecSql(db_, "BEGIN");
    ExecSql(db_, kSchemaV1);
    ExecSql(db_, "PRAGMA user_version=1; COMMIT");
  }
  if (version < 2) {
    // Transfer codes are looked up by their keyed hash (ProtectInheritCodes).
    ExecSql(db_, "BEGIN");
    ExecSql(db_, kSchemaV2);
    ExecSql(db_, "PRAGMA user_version=2; COMMIT");
  }
}

// Runs a query with one parameter on a leased reader, without taking mutex_. The lease must
// outlive the use of the statement, which belongs to that reader.
std::optional<Account> AccountStore::FindOne(std::string_view sql, std::string_view value) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select = reader->Prepared(sql);
  select.Bind(1, value);
  std::optional<Account> found;
  if (select.Step()) found = ReadAccount(select);
  select.Reset();  // ends the read at once
  if (found) RevealCode(*found);
  return found;
}

std::optional<Account> AccountStore::FindByTermId(std::string_view termId) {
  static const std::string sql = SelectAccountsWhere("term_id = ?1");
  return FindOne(sql, termId);
}

std::optional<Account> AccountStore::FindByUserId(std::int64_t userId) {
  static const std::string sql = SelectAccountsWhere("user_id = ?1");
  // The id is bound as text to share FindOne. SQLite applies the column's numeric affinity to it,
  // so "42" still matches the integer 42.
  return FindOne(sql, std::to_string(userId));
}

std::optional<Account> AccountStore::FindByFriendId(std::string_view friendId) {
  static const std::string sql = SelectAccountsWhere("friend_id = ?1");
  return FindOne(sql, friendId);
}

// Neither the nickname nor the pair is unique, so several accounts can match; they come lowest
// user id first.
std::vector<Account> AccountStore::FindByInherit(std::string_view nickname,
                                                 std::string_view inheritCode) {
  static const std::string plain =
      SelectAccountsWhere("nickname = ?1 AND inherit_code = ?2 ORDER BY user_id");
  static const std::string hashed =
      SelectAccountsWhere("nickname = ?1 AND inherit_hash = ?2 ORDER BY user_id");
  std::lock_guard lock(mutex_);
  // Accounts without an issued code store an empty one, so with plain codes an empty input would
  // match on the nickname alone.
  if (inheritCode.empty()) return {};
  // The hash can be searched because equal codes hash alike; the sealed copy differs at each
  // sealing and cannot.
  SqliteStatement& select = Prepared(codes_ ? hashed : plain);
  select.Bind(1, nickname);
  if (codes_) {
    select.Bind(2, codes_->Hash(inheritCode));
  } else {
    select.Bind(2, inheritCode);
  }
  std::vector<Account> found;
  while (select.Step()) found.push_back(ReadAccount(select));
  select.Reset();
  for (Account& account : found) RevealCode(account);
  return found;
}

// Can run at every start: rows already sealed are left alone, and with nothing to convert no
// transaction is opened. Codes sealed under a different secret count as sealed too and stay as
// they are.
void AccountStore::ProtectInheritCodes(std::string_view secret) {
  std::lock_guard lock(mutex_);
  // Set before the conversion, because StoreCode picks the stored form by whether codes_ exists.
  codes_ = std::make_unique<AccountStoreCodes>(secret);
  std::vector<std::pair<std::int64_t, std::string>> plain;
  SqliteStatement select(db_,
                         "SELECT user_id, inherit_code FROM accounts WHERE inherit_code <> ''");
  // The rows are gathered first, so that the updates do not change the table while it is being
  // walked.
  while (select.Step()) {
    if (!AccountStoreCodes::IsSealed(select.Text(1)))
      plain.emplace_back(select.Int(0), select.Text(1));
  }
  if (plain.empty()) return;
  // One transaction for the whole batch, since a half-converted table would hold plain codes that
  // the hash lookup cannot find.
  RunInTransaction(db_, [&] {
    for (const auto& [userId, code] : plain) StoreCode(userId, code);
  });
}

void AccountStore::RevealCode(Account& account) const {
  account.inheritCode = ShownCode(account.inheritCode);
}

// A plain value passes through with or without codes_. A sealed one is opened, or comes back empty
// when there are no keys for it.
std::string AccountStore::ShownCode(const std::string& stored) const {
  if (!AccountStoreCodes::IsSealed(stored)) return stored;
  // A code sealed under another secret cannot be shown: as if none had been issued.
  return codes_ ? codes_->Open(stored).value_or("") : "";
}

// Both columns change in one statement, so the code and its hash cannot drift apart. Without
// protection the hash is emptied, so no hash of an earlier code remains.
void AccountStore::StoreCode(std::int64_t userId, const std::string& code) {
  SqliteStatement& update =
      Prepared("UPDATE accounts SET inherit_code = ?2, inherit_hash = ?3 WHERE user_id = ?1");
  update.Bind(1, userId);
  if (codes_) {
    update.Bind(2, codes_->Seal(code)).Bind(3, codes_->Hash(code));
  } else {
    update.Bind(2, code).Bind(3, std::string_view(""));
  }
  update.Run();
}

// Each id drawn moves the state on, including ids that Create rejects as taken, so the same
// sequence of accounts also needs the same starting database.
void AccountStore::SeedFriendIds(std::uint64_t seed) {
  std::lock_guard lock(mutex_);
  seededFriendIds_ = true;
  friendIdState_ = seed;
}

std::string AccountStore::NewFriendId() {
  if (!seededFriendIds_) {
    // The first digit is drawn without 0, so the id keeps nine digits even when read as a number.
    return RandomText::From("123456789", 1) + RandomText::From(kDigits, 8);
  }
  // SplitMix64 steps: nine digits without a leading zero.
  std::uint64_t z = (friendIdState_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The remainder is 0 to 899999999, so the result runs from 100000000 to 999999999: a remainder
  // of 5 gives 100000005.
  return std::to_string(100000000 + z % 900000000);
}

// OR IGNORE also swallows a clash on term_id, which a new friend id cannot cure: for a device that
// already has an account all 16 attempts fail and the method throws. Callers look the device up
// first or handle the exception.
Account AccountStore::Create(std::string_view termId, std::string_view nickname) {
  std::lock_guard lock(mutex_);
  // Friend ids are short and typed by people; retry the rare collision.
  for (int attempt = 0; attempt < 16; ++attempt) {
    SqliteStatement& insert = Prepared(
        "INSERT OR IGNORE INTO accounts (term_id, user_code, friend_id, "
        "nickname, inherit_code) VALUES (?1, ?2, ?3, ?4, ?5)");
    const std::string friendId = NewFriendId();
    insert.Bind(1, termId)
        .Bind(2, RandomText::Hex(16))
        .Bind(3, friendId)
        .Bind(4, nickname)
        .Bind(5, std::string_view(""));  // a transfer code is issued on request
    insert.Run();
    // An ignored insert changes 0 rows, which is the sign to try another friend id.
    if (sqlite3_changes(db_) == 1) {
      static const std::string sql = SelectAccountsWhere("user_id = ?1");
      SqliteStatement& select = Prepared(sql);
      // The row is read back to pick up the column defaults, such as icon_status -1. The last row
      // id belongs to this insert because mutex_ keeps other writes off the connection.
      select.Bind(1, sqlite3_last_insert_rowid(db_));
      std::optional<Account> created;
      if (select.Step()) created = ReadAccount(select);
      select.Reset();
      if (created) {
        RevealCode(*created);
        return *created;
      }
    }
  }
  throw std::runtime_error("cannot create account");
}

// An unknown user id changes nothing and raises no error. lock_name is not consulted here.
void AccountStore::UpdateNickname(std::int64_t userId, std::string_view nickname) {
  std::lock_guard lock(mutex_);
  // A new accepted name replaces the rejected one.
  SqliteStatement& update =
      Prepared("UPDATE accounts SET nickname = ?2, ngname = 0 WHERE user_id = ?1");
  update.Bind(1, userId).Bind(2, nickname).Run();
}

// term_id becomes NULL rather than empty text, because the UNIQUE column would accept an empty
// text only once.
void AccountStore::DetachDevice(std::int64_t userId) {
  std::lock_guard lock(mutex_);
  // The device gives up its push token with the account it leaves.
  SqliteStatement& update =
      Prepared("UPDATE accounts SET term_id = NULL, pn_token = '' WHERE user_id = ?1");
  update.Bind(1, userId).Run();
}

// The row keeps its term_id, so FindByTermId still finds it for the old device and returns it with
// moved set.
void AccountStore::MarkMoved(std::string_view termId) {
  std::lock_guard lock(mutex_);
  SqliteStatement& update = Prepared("UPDATE accounts SET moved = 1 WHERE term_id = ?1");
  update.Bind(1, termId).Run();
}

// Accounts marked as moved count as well, since they still hold the device id.
bool AccountStore::TermIdInUse(std::string_view termId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select = reader->Prepared("SELECT 1 FROM accounts WHERE term_id = ?1");
  select.Bind(1, termId);
  return select.Step();
}

bool AccountStore::IsOperatorFlag(std::string_view flag) {
  return FindOperatorFlag(flag) != nullptr;
}

// True means that the name is a known mark, not that the account exists: an unknown user id
// updates no row.
bool AccountStore::SetOperatorFlag(std::int64_t userId, std::string_view name) {
  const OperatorFlag* flag = FindOperatorFlag(name);
  if (!flag) return false;
  std::lock_guard lock(mutex_);
  Prepared(flag->sql).Bind(1, userId).Run();
  return true;
}

// The check and the insert are one statement. The date is not compared, so the same title and text
// under a new date adds nothing.
void AccountStore::AddNotice(std::string_view date, std::string_view title, std::string_view text) {
  std::lock_guard lock(mutex_);
  Prepared(
      "INSERT INTO notices (date, title, text) SELECT ?1, ?2, ?3 WHERE NOT EXISTS "
      "(SELECT 1 FROM notices WHERE title = ?2 AND text = ?3)")
      .Bind(1, date)
      .Bind(2, title)
      .Bind(3, text)
      .Run();
}

// A notice is unread as long as notice_reads has no row for this user, so a new account gets all
// earlier notices too, oldest first.
std::vector<Notice> AccountStore::UnreadNotices(std::int64_t userId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select = reader->Prepared(
      "SELECT notice_id, date, title, text FROM notices WHERE notice_id NOT IN "
      "(SELECT notice_id FROM notice_reads WHERE user_id = ?1) "
      "ORDER BY notice_id");
  select.Bind(1, userId);
  std::vector<Notice> notices;
  while (select.Step()) {
    notices.push_back({select.Int(0), select.Text(1), select.Text(2), select.Text(3)});
  }
  return notices;
}

// Selecting from notices drops ids that do not exist, which would otherwise break the foreign key,
// and OR IGNORE lets a notice be marked twice. The user id has no such filter and must belong to
// an account.
void AccountStore::MarkNoticesRead(std::int64_t userId, std::span<const std::int64_t> ids) {
  std::lock_guard lock(mutex_);
  SqliteStatement& insert = Prepared(
      "INSERT OR IGNORE INTO notice_reads (user_id, notice_id) "
      "SELECT ?1, notice_id FROM notices WHERE notice_id = ?2");
  for (std::int64_t id : ids) {
    insert.Bind(1, userId).Bind(2, id);
    insert.Run();
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so each
    // round must end with this.
    insert.Reset();
  }
}

}  // namespace daifugo::gameserver
