/*
 * Stores game reports and ranking scores through one writing connection, guarded by a mutex, and
 * reads them through leased reader connections. A write first claims its upload id in the same
 * transaction, so a repeat changes nothing. Score changes are then passed to the positions in
 * memory, which give a user's rank without counting rows in SQL. Opening the store creates its own
 * tables, but the accounts table joined for nicknames is not among them and must exist before rows
 * are read.
 */
#include "RecordStore.h"

#include <stdexcept>

#include "SqliteStatement.h"

namespace daifugo::gameserver {
namespace {

// The primary key of ranking_scores gives a user one row per ranking, and the ON CONFLICT clause
// in AddScore depends on it.
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE IF NOT EXISTS game_reports (
  report_id    INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id      INTEGER NOT NULL,
  game_mode    INTEGER NOT NULL,
  game_id      TEXT NOT NULL,
  round_cnt    INTEGER NOT NULL,
  rule         TEXT NOT NULL,
  action_date  TEXT NOT NULL,
  action       TEXT NOT NULL,
  received_at  TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE INDEX IF NOT EXISTS game_reports_user ON game_reports(user_id);
CREATE TABLE IF NOT EXISTS ranking_scores (
  ranking_id  TEXT NOT NULL,
  user_id     INTEGER NOT NULL,
  score       INTEGER NOT NULL,
  updated_at  INTEGER NOT NULL,
  PRIMARY KEY (ranking_id, user_id)
);
CREATE INDEX IF NOT EXISTS ranking_scores_order ON ranking_scores(ranking_id, score DESC);
)sql";

// The ids of the uploads each user has sent, so that a resent one is stored once. Made at
// every open: it needs no migration of the tables before it.
constexpr const char* kUploadIds = R"sql(
CREATE TABLE IF NOT EXISTS received_uploads (
  user_id    INTEGER NOT NULL,
  upload_id  TEXT NOT NULL,
  PRIMARY KEY (user_id, upload_id)
);
)sql";

// The order of a ranking, best first; ties go to the earlier to reach the score. Its index
// holds the ranking in that order, so the top rows are read without sorting the ranking.
constexpr const char* kTopIndex =
    "CREATE INDEX IF NOT EXISTS ranking_scores_top "
    "ON ranking_scores(ranking_id, score DESC, updated_at, user_id)";

}  // namespace

RecordStore::RecordStore(const std::string& path) : readers_(path) {
  db_ = OpenDatabase(path);
  // With a write-ahead log, readers keep seeing the last committed state while a write is under
  // way, instead of blocking on it.
  ExecSql(db_, "PRAGMA journal_mode=WAL");
  Migrate();
}

RecordStore::~RecordStore() {
  sqlite3_close(db_);
}

void RecordStore::Migrate() {
  // The records keep their own schema version, apart from the accounts' user_version.
  ExecSql(db_, "CREATE TABLE IF NOT EXISTS schema_parts (part TEXT PRIMARY KEY, version INTEGER)");
  SqliteStatement query(db_, "SELECT version FROM schema_parts WHERE part = 'records'");
  // A file without the row counts as version 0 and runs every step.
  const std::int64_t version = query.Step() ? query.Int(0) : 0;
  // Ends the read, so that the connection holds no old snapshot when the writing below begins.
  query.Reset();
  if (version > kSchemaVersion)
    throw std::runtime_error("records schema is newer than this server");
  if (version < 1) {
    // The tables and their version are committed together. If another process also saw version 0,
    // running the step again does no harm, thanks to IF NOT EXISTS and OR REPLACE.
    ExecSql(db_, "BEGIN IMMEDIATE");
    ExecSql(db_, kSchemaV1);
    ExecSql(db_,
            "INSERT OR REPLACE INTO schema_parts (part, version) VALUES ('records', 1); COMMIT");
  }
  // An index only: files of earlier servers gain it, and they still read the file with it.
  ExecSql(db_, kTopIndex);
  ExecSql(db_, kUploadIds);
}

// Relies on the primary key: an id already there makes the insert a no-op with zero changes. The
// count belongs to the connection's latest insert, so it must be read right after it, with the
// writing lock held. Reports and scores share the table, so an id a user spent on a report makes a
// score with that id a repeat. An empty id is not recorded and lets the write through each time.
bool RecordStore::ClaimUpload(std::int64_t userId, std::string_view uploadId) {
  if (uploadId.empty()) return true;
  SqliteStatement claim(
      db_, "INSERT OR IGNORE INTO received_uploads (user_id, upload_id) VALUES (?1, ?2)");
  claim.Bind(1, userId).Bind(2, uploadId);
  claim.Run();
  return sqlite3_changes(db_) > 0;
}

bool RecordStore::AddGameReport(const GameReport& r, std::string_view uploadId) {
  const std::lock_guard lock(writing_);
  bool stored = false;
  RunInTransaction(db_, [&] {
    // The claim shares the transaction with the insert, so an id is not kept without its report.
    if (!ClaimUpload(r.userId, uploadId)) return;
    SqliteStatement insert(db_,
                           "INSERT INTO game_reports (user_id, game_mode, game_id, round_cnt, "
                           "rule, action_date, action) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, r.userId).Bind(2, std::int64_t{r.gameMode}).Bind(3, r.gameId);
    insert.Bind(4, r.roundCount).Bind(5, r.rule).Bind(6, r.actionDate).Bind(7, r.action);
    insert.Run();
    stored = true;
  });
  return stored;
}

std::vector<RecordStore::GameReport> RecordStore::GameReportsOf(std::int64_t userId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select = reader->Prepared(
      "SELECT user_id, game_mode, game_id, round_cnt, rule, action_date, action "
      "FROM game_reports WHERE user_id = ?1 ORDER BY report_id");
  select.Bind(1, userId);
  std::vector<GameReport> reports;
  while (select.Step()) {
    reports.push_back({select.Int(0), static_cast<int>(select.Int(1)), select.Text(2),
                       select.Int(3), select.Text(4), select.Text(5), select.Text(6)});
  }
  return reports;
}

// Reads each old score before adding to it, because the positions need the old value to find the
// user's entry. With 5 points, a score of 12 is told as 12 to 17, and a missing one as nothing to
// 5. A ranking listed twice is credited twice, the second time starting from 17.
bool RecordStore::AddScore(const std::vector<std::string>& rankingIds, std::int64_t userId,
                           std::int64_t points, std::int64_t nowMillis, std::string_view uploadId) {
  struct Change {
    // Points into the caller's rankingIds, which outlive the list of changes.
    std::string_view rankingId;
    std::optional<std::int64_t> before;
  };
  std::vector<Change> changes;
  const std::lock_guard lock(writing_);
  bool stored = false;
  RunInTransaction(db_, [&] {
    if (!ClaimUpload(userId, uploadId)) return;
    stored = true;
    SqliteStatement select(
        db_, "SELECT score FROM ranking_scores WHERE ranking_id = ?1 AND user_id = ?2");
    SqliteStatement upsert(db_,
                           "INSERT INTO ranking_scores (ranking_id, user_id, score, updated_at) "
                           "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (ranking_id, user_id) DO UPDATE "
                           "SET score = score + excluded.score, updated_at = excluded.updated_at");
    for (const std::string& id : rankingIds) {
      select.Reset();
      select.Bind(1, id).Bind(2, userId);
      changes.push_back({id, select.Step() ? std::optional(select.Int(0)) : std::nullopt});
      // Finishes the read before the same row is written.
      select.Reset();
      upsert.Reset();
      upsert.Bind(1, id).Bind(2, userId).Bind(3, points).Bind(4, nowMillis);
      upsert.Run();
    }
  });
  // Told while still writing, so the positions learn the changes in the order they were made.
  for (const Change& c : changes) {
    // A repeated upload left the list empty, so nothing is told.
    positions_.Change(c.rankingId, userId, c.before, c.before.value_or(0) + points);
  }
  return stored;
}

// The ORDER BY must match the columns of ranking_scores_top: INDEXED BY makes the statement fail
// if that index cannot be used. The left join keeps scores whose account is gone, with an empty
// nickname.
std::vector<RecordStore::Row> RecordStore::Top(std::string_view rankingId, std::int64_t limit) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select = reader->Prepared(
      "SELECT s.user_id, COALESCE(a.nickname, ''), s.score "
      "FROM ranking_scores s INDEXED BY ranking_scores_top "
      "LEFT JOIN accounts a ON a.user_id = s.user_id WHERE s.ranking_id = ?1 "
      "ORDER BY s.score DESC, s.updated_at, s.user_id LIMIT ?2");
  select.Bind(1, rankingId).Bind(2, limit);
  std::vector<Row> rows;
  while (select.Step()) {
    // Equal scores share the rank of the first of them: the rows above it, plus one.
    const std::int64_t score = select.Int(2);
    const bool tied = !rows.empty() && rows.back().score == score;
    // The size is taken before the row is added, so it counts the rows above: scores 90, 80, 80,
    // 70 get ranks 1, 2, 2, 4.
    const std::int64_t rank = tied ? rows.back().rank : static_cast<std::int64_t>(rows.size()) + 1;
    rows.push_back({select.Int(0), select.Text(1), rank, score});
  }
  return rows;
}

std::optional<RecordStore::Row> RecordStore::RowOf(std::string_view rankingId,
                                                   std::int64_t userId) {
  std::optional<Row> row;
  {
    // The lease ends with this block, before Above is called, because its loader takes a reader of
    // its own.
    const SqliteReaders::Lease reader = readers_.Take();
    SqliteStatement& select = reader->Prepared(
        "SELECT s.score, COALESCE(a.nickname, '') "
        "FROM ranking_scores s LEFT JOIN accounts a ON a.user_id = s.user_id "
        "WHERE s.ranking_id = ?1 AND s.user_id = ?2");
    select.Bind(1, rankingId).Bind(2, userId);
    if (!select.Step()) return std::nullopt;
    // The rank 0 is a placeholder until the position is known.
    row = Row{userId, select.Text(1), 0, select.Int(0)};
  }
  // Users with an equal score are not counted, so ties share a rank just as in Top: three users
  // above give rank 4.
  row->rank = 1 + positions_.Above(rankingId, row->score,
                                   [this](std::string_view id) { return ScoresOf(id); });
  return row;
}

// Supplies the positions with a whole ranking when it is not loaded. The rows come unsorted, as
// the tree orders them itself.
std::vector<RankingPositions::Score> RecordStore::ScoresOf(std::string_view rankingId) {
  const SqliteReaders::Lease reader = readers_.Take();
  SqliteStatement& select =
      reader->Prepared("SELECT user_id, score FROM ranking_scores WHERE ranking_id = ?1");
  select.Bind(1, rankingId);
  std::vector<RankingPositions::Score> scores;
  while (select.Step()) scores.push_back({select.Int(0), select.Int(1)});
  return scores;
}

}  // namespace daifugo::gameserver
