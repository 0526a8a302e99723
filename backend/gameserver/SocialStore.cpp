/*
 * Writes go through one connection, db_, under mutex_, while queries borrow pooled read-only
 * connections and take no lock of this class. A link between two users is two mirrored rows,
 * written and removed together in one transaction, whereas a block is a single row of the user who
 * blocks. Each write also raises a counter in social_versions through Bump, and the stamp methods
 * turn that counter into text. The constructor has to create the file and its tables before the
 * first query, because the pool's connections cannot create a database.
 */
#include "SocialStore.h"

#include <stdexcept>

#include "SqliteStatement.h"

namespace daifugo::gameserver {
namespace {

// The UNIQUE pairs are what the upserts below conflict on, and they also serve the lookups by
// user_id. AUTOINCREMENT never hands out an id again, so sorting by link_id or block_id gives the
// order of insertion. The link column holds the numbers of the Link enum, so those must not be
// renumbered.
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE IF NOT EXISTS friend_links (
  link_id  INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id  INTEGER NOT NULL,
  other_id INTEGER NOT NULL,
  link     INTEGER NOT NULL,
  UNIQUE (user_id, other_id)
);
CREATE TABLE IF NOT EXISTS blocks (
  block_id   INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id    INTEGER NOT NULL,
  target_id  INTEGER NOT NULL,
  reason     INTEGER NOT NULL,
  game_id    TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (user_id, target_id)
);
CREATE TABLE IF NOT EXISTS social_versions (
  user_id INTEGER PRIMARY KEY,
  friends INTEGER NOT NULL DEFAULT 0,
  blocks  INTEGER NOT NULL DEFAULT 0
);
)sql";

}  // namespace

// readers_ only stores the path here and opens its connections on demand, so OpenDatabase still
// gets to create the file first.
SocialStore::SocialStore(const std::string& path) : readers_(path) {
  db_ = OpenDatabase(path);
  Migrate();
}

SocialStore::~SocialStore() {
  sqlite3_close(db_);
}

void SocialStore::Migrate() {
  // The social tables keep their own version beside the records' one.
  ExecSql(db_, "CREATE TABLE IF NOT EXISTS schema_parts (part TEXT PRIMARY KEY, version INTEGER)");
  SqliteStatement query(db_, "SELECT version FROM schema_parts WHERE part = 'social'");
  // No row means 0, a database without the social tables yet; a stored 1 skips the creation below.
  const std::int64_t version = query.Step() ? query.Int(0) : 0;
  // Ends the read on db_ before the schema transaction starts on the same connection.
  query.Reset();
  if (version > kSchemaVersion) throw std::runtime_error("social schema is newer than this server");
  if (version < 1) {
    ExecSql(db_, "BEGIN IMMEDIATE");
    ExecSql(db_, kSchemaV1);
    ExecSql(db_,
            "INSERT OR REPLACE INTO schema_parts (part, version) VALUES ('social', 1); COMMIT");
  }
}

std::vector<SocialStore::Person> SocialStore::People(std::int64_t userId) {
  const SqliteReaders::Lease reader = readers_.Take();
  // The statement belongs to the leased connection, so the lease must outlive every use of it.
  SqliteStatement& select = reader->Prepared(
      "SELECT l.other_id, a.nickname, a.friend_id, l.link FROM friend_links l "
      "JOIN accounts a ON a.user_id = l.other_id WHERE l.user_id = ?1 "
      "ORDER BY l.link_id");
  select.Bind(1, userId);
  std::vector<Person> people;
  // The join leaves out links whose other account has no row in accounts.
  while (select.Step()) {
    people.push_back(
        {select.Int(0), select.Text(1), select.Text(2), static_cast<Link>(select.Int(3))});
  }
  return people;
}

// Looks at the row of userId's side only: after a request from 1 to 2, LinkOf(1, 2) is Sent and
// LinkOf(2, 1) is Received. The statement may stop on its row, and the end of the lease closes
// that read.
SocialStore::Link SocialStore::LinkOf(std::int64_t userId, std::int64_t otherId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select =
      reader->Prepared("SELECT link FROM friend_links WHERE user_id = ?1 AND other_id = ?2");
  select.Bind(1, userId).Bind(2, otherId);
  return select.Step() ? static_cast<Link>(select.Int(0)) : Link::None;
}

// The 1 and 2 in the query are Link::Friend and Link::Sent; received requests do not count.
int SocialStore::CountFriendsAndSent(std::int64_t userId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select =
      reader->Prepared("SELECT COUNT(*) FROM friend_links WHERE user_id = ?1 AND link IN (1, 2)");
  select.Bind(1, userId);
  return select.Step() ? static_cast<int>(select.Int(0)) : 0;
}

// REPLACE deletes an existing row of the pair and inserts a new one, so a repeated request moves
// to the end of both lists, and any earlier link, a friendship included, becomes a request.
void SocialStore::AddRequest(std::int64_t from, std::int64_t to) {
  // The transaction belongs to the shared connection, so a second thread must not begin its own or
  // slip a write into this one.
  std::lock_guard lock(mutex_);
  RunInTransaction(db_, [&] {
    SqliteStatement insert(db_,
                           "INSERT OR REPLACE INTO friend_links (user_id, other_id, link) "
                           "VALUES (?1, ?2, ?3)");
    insert.Bind(1, from).Bind(2, to).Bind(3, std::int64_t{2}).Run();
    // SQLite refuses new values on a statement that has run until it is reset, and Bind does not
    // report that.
    insert.Reset();
    insert.Bind(1, to).Bind(2, from).Bind(3, std::int64_t{3}).Run();
    // Inside the transaction, so readers see the new link and the new version together or neither.
    Bump(from, "friends");
    Bump(to, "friends");
  });
}

// Works without a prior request too, by inserting both rows. With one, say link_ids 7 and 8, the
// upsert changes only the link and both ids stay.
void SocialStore::MakeFriends(std::int64_t a, std::int64_t b) {
  std::lock_guard lock(mutex_);
  RunInTransaction(db_, [&] {
    // A friendship keeps the place of the request it came from.
    SqliteStatement update(db_,
                           "INSERT INTO friend_links (user_id, other_id, link) VALUES (?1, ?2, 1) "
                           "ON CONFLICT (user_id, other_id) DO UPDATE SET link = 1");
    update.Bind(1, a).Bind(2, b).Run();
    update.Reset();
    update.Bind(1, b).Bind(2, a).Run();
    Bump(a, "friends");
    Bump(b, "friends");
  });
}

// One statement removes both directions. Both versions rise even if nothing linked the two.
void SocialStore::Unlink(std::int64_t a, std::int64_t b) {
  std::lock_guard lock(mutex_);
  RunInTransaction(db_, [&] {
    SqliteStatement remove(db_,
                           "DELETE FROM friend_links WHERE (user_id = ?1 AND other_id = ?2) OR "
                           "(user_id = ?2 AND other_id = ?1)");
    remove.Bind(1, a).Bind(2, b).Run();
    Bump(a, "friends");
    Bump(b, "friends");
  });
}

std::vector<SocialStore::Block> SocialStore::Blocks(std::int64_t userId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select = reader->Prepared(
      "SELECT b.target_id, a.nickname, b.reason, b.game_id FROM blocks b "
      "JOIN accounts a ON a.user_id = b.target_id WHERE b.user_id = ?1 "
      "ORDER BY b.block_id");
  select.Bind(1, userId);
  std::vector<Block> blocks;
  while (select.Step()) {
    blocks.push_back(
        {select.Int(0), select.Text(1), static_cast<int>(select.Int(2)), select.Text(3)});
  }
  return blocks;
}

// One direction only: a block set by targetId against userId does not count here.
bool SocialStore::IsBlocking(std::int64_t userId, std::int64_t targetId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select =
      reader->Prepared("SELECT 1 FROM blocks WHERE user_id = ?1 AND target_id = ?2");
  select.Bind(1, userId).Bind(2, targetId);
  return select.Step();
}

// Blocking the same target again updates the reason and game but keeps block_id and created_at, so
// the entry holds its place in Blocks. Only the blocking user's version rises.
void SocialStore::SetBlock(std::int64_t userId, std::int64_t targetId, int reason,
                           std::string_view gameId) {
  std::lock_guard lock(mutex_);
  SqliteStatement insert(db_,
                         "INSERT INTO blocks (user_id, target_id, reason, game_id) "
                         "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (user_id, target_id) DO UPDATE "
                         "SET reason = excluded.reason, game_id = excluded.game_id");
  insert.Bind(1, userId).Bind(2, targetId).Bind(3, std::int64_t{reason}).Bind(4, gameId).Run();
  Bump(userId, "blocks");
}

void SocialStore::ClearBlock(std::int64_t userId, std::int64_t targetId) {
  std::lock_guard lock(mutex_);
  SqliteStatement remove(db_, "DELETE FROM blocks WHERE user_id = ?1 AND target_id = ?2");
  remove.Bind(1, userId).Bind(2, targetId).Run();
  Bump(userId, "blocks");
}

// Takes no lock itself: callers already hold mutex_, which is not recursive. A column name cannot
// be a bound parameter, so it is joined into the text and must stay a fixed literal, "friends" or
// "blocks". For user 42 without a row, the first "friends" bump stores 1 with blocks at its
// default 0, and the next makes it 2, giving the stamp "42.2".
void SocialStore::Bump(std::int64_t userId, std::string_view column) {
  const std::string sql = "INSERT INTO social_versions (user_id, " + std::string(column) +
                          ") VALUES (?1, 1) ON CONFLICT (user_id) DO UPDATE SET " +
                          std::string(column) + " = " + std::string(column) + " + 1";
  SqliteStatement bump(db_, sql);
  bump.Bind(1, userId).Run();
}

std::int64_t SocialStore::Version(std::int64_t userId, std::string_view column) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select = reader->Prepared("SELECT " + std::string(column) +
                                             " FROM social_versions WHERE user_id = ?1");
  select.Bind(1, userId);
  // A user whose lists never changed has no row and reads as 0, which the first bump then leaves
  // behind.
  return select.Step() ? select.Int(0) : 0;
}

std::string SocialStore::FriendStamp(std::int64_t userId) {
  return std::to_string(userId) + "." + std::to_string(Version(userId, "friends"));
}

std::string SocialStore::BlockStamp(std::int64_t userId) {
  return std::to_string(userId) + "." + std::to_string(Version(userId, "blocks"));
}

// Both counters come from one row in one read, so they belong to the same moment. The text must
// match FriendStamp and BlockStamp exactly, or equal versions would compare as different.
SocialStore::Stamps SocialStore::StampsOf(std::int64_t userId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select =
      reader->Prepared("SELECT friends, blocks FROM social_versions WHERE user_id = ?1");
  select.Bind(1, userId);
  const bool found = select.Step();
  const std::string user = std::to_string(userId) + ".";
  return {user + std::to_string(found ? select.Int(0) : 0),
          user + std::to_string(found ? select.Int(1) : 0)};
}

}  // namespace daifugo::gameserver
