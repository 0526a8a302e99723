// The ranking store against a plain reference: every top list and every user's position as a
// full sort of the scores gives them, through ties, score changes after a ranking was loaded
// into memory, and rankings dropped from memory and loaded again; reads while another
// connection holds the write lock; and a file of an earlier server read as it is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "GameServerProcess.h"
#include "RankingPositions.h"
#include "RecordStore.h"

namespace daifugo::gameserver {
namespace {

using Clock = std::chrono::steady_clock;

// Runs SQL on its own connection to the file.
void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The ranking as a full sort of its rows gives it: best score first, the earlier to reach a
// score before the later, equal scores sharing the rank of the first of them.
class ReferenceRanking {
 public:
  void Add(std::int64_t userId, std::int64_t points, std::int64_t now) {
    Entry& e = entries_[userId];
    e.score += points;
    e.updatedAt = now;
  }
  std::vector<RecordStore::Row> Top(std::size_t limit) const {
    std::vector<RecordStore::Row> rows = All();
    if (rows.size() > limit) rows.resize(limit);
    return rows;
  }
  std::optional<RecordStore::Row> RowOf(std::int64_t userId) const {
    for (const RecordStore::Row& row : All()) {
      if (row.userId == userId) return row;
    }
    return std::nullopt;
  }

 private:
  struct Entry {
    std::int64_t score = 0;
    std::int64_t updatedAt = 0;
  };
  std::vector<RecordStore::Row> All() const {
    std::vector<std::pair<std::int64_t, Entry>> sorted(entries_.begin(), entries_.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      if (a.second.score != b.second.score) return a.second.score > b.second.score;
      if (a.second.updatedAt != b.second.updatedAt) return a.second.updatedAt < b.second.updatedAt;
      return a.first < b.first;
    });
    std::vector<RecordStore::Row> rows;
    for (const auto& [userId, entry] : sorted) {
      const std::int64_t higher = std::count_if(sorted.begin(), sorted.end(), [&](const auto& o) {
        return o.second.score > entry.score;
      });
      rows.push_back({userId, "user" + std::to_string(userId), higher + 1, entry.score});
    }
    return rows;
  }
  std::map<std::int64_t, Entry> entries_;
};

void ExpectSameRows(const std::vector<RecordStore::Row>& got,
                    const std::vector<RecordStore::Row>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].userId, want[i].userId);
    EXPECT_EQ(got[i].nickname, want[i].nickname);
    EXPECT_EQ(got[i].rank, want[i].rank);
    EXPECT_EQ(got[i].score, want[i].score);
  }
}

class RecordStoreTest : public ::testing::Test {
 protected:
  RecordStoreTest() {
    Exec(path_,
         "PRAGMA journal_mode=WAL; CREATE TABLE accounts (user_id INTEGER PRIMARY KEY, "
         "nickname TEXT NOT NULL)");
    std::string users = "INSERT INTO accounts VALUES ";
    for (int id = 1; id <= kUsers; ++id) {
      users += (id > 1 ? ",(" : "(") + std::to_string(id) + ",'user" + std::to_string(id) + "')";
    }
    Exec(path_, users);
  }

  static constexpr int kUsers = 120;
  testing::TempFolder folder_;
  const std::string path_ = (folder_.path() / "game.db").string();
};

TEST_F(RecordStoreTest, TopRowsAndPositionsMatchAFullSortThroughEveryChange) {
  RecordStore store(path_);
  std::mt19937 random(7);
  const std::vector<std::string> ids = {"free_total", "event_202612"};
  std::map<std::string, ReferenceRanking> reference;
  for (int step = 0; step < 600; ++step) {
    // Scores in a narrow range make many ties; a coarse clock makes equal update times.
    const std::int64_t user = 1 + static_cast<std::int64_t>(random() % kUsers);
    const std::int64_t points = 1 + static_cast<std::int64_t>(random() % 3);
    const std::vector<std::string> credited =
        random() % 3 == 0 ? ids : std::vector<std::string>{ids[0]};
    store.AddScore(credited, user, points, step / 4);
    for (const std::string& id : credited) reference[id].Add(user, points, step / 4);
    // The first questions come once the rankings have rows; later ones follow the changes
    // the positions learned in memory.
    if (step < 150 || step % 25 != 0) continue;
    for (const std::string& id : ids) {
      SCOPED_TRACE(id + " at step " + std::to_string(step));
      for (const std::size_t limit : {1u, 10u, 100u}) {
        ExpectSameRows(store.Top(id, static_cast<std::int64_t>(limit)), reference[id].Top(limit));
      }
      for (std::int64_t u = 1; u <= kUsers; ++u) {
        const std::optional<RecordStore::Row> got = store.RowOf(id, u);
        const std::optional<RecordStore::Row> want = reference[id].RowOf(u);
        ASSERT_EQ(got.has_value(), want.has_value()) << u;
        if (got) ExpectSameRows({*got}, {*want});
      }
    }
  }
  EXPECT_FALSE(store.RowOf("no_such_ranking", 1).has_value());
  EXPECT_TRUE(store.Top("no_such_ranking", 100).empty());
}

TEST(RankingPositionsTest, RankingsDroppedFromMemoryAreLoadedAgainAsStored) {
  std::map<std::string, std::vector<RankingPositions::Score>, std::less<>> stored = {
      {"a", {{1, 10}, {2, 20}, {3, 20}}}, {"b", {{1, 5}}}, {"c", {{1, 7}}}};
  int loads = 0;
  const RankingPositions::Loader load = [&](std::string_view id) {
    ++loads;
    return stored.find(id)->second;
  };
  RankingPositions positions(2);
  EXPECT_EQ(positions.Above("a", 10, load), 2);
  EXPECT_EQ(positions.Above("a", 20, load), 0);
  EXPECT_EQ(positions.Above("b", 5, load), 0);
  EXPECT_EQ(loads, 2);
  // A change told twice (stored, then read by a load as well) counts once.
  stored["a"].push_back({4, 30});
  positions.Change("a", 4, std::nullopt, 30);
  positions.Change("a", 4, std::nullopt, 30);
  EXPECT_EQ(positions.Above("a", 20, load), 1);
  // "c" takes the place of the ranking asked about least recently ("b"); a change to "b"
  // while it is out of memory is in the store, where the next load finds it.
  EXPECT_EQ(positions.Above("c", 7, load), 0);
  stored["b"] = {{1, 5}, {2, 9}};
  positions.Change("b", 2, std::nullopt, 9);
  EXPECT_EQ(positions.Above("b", 5, load), 1);
  EXPECT_EQ(loads, 4);
  // A user's score that moves past others.
  positions.Change("b", 1, 5, 12);
  EXPECT_EQ(positions.Above("b", 9, load), 1);
  EXPECT_EQ(positions.Above("b", 12, load), 0);
}

TEST_F(RecordStoreTest, ReadsDoNotWaitForAWriteInProgress) {
  RecordStore store(path_);
  store.AddScore({"free_total"}, 1, 3, 1);
  store.AddGameReport({1, 1, "game-1", 2, "rule", "", ""});
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(writer,
                   "BEGIN IMMEDIATE; INSERT INTO game_reports (user_id, game_mode, game_id, "
                   "round_cnt, rule, action_date, action) VALUES (1, 1, 'game-2', 1, '', '', '')",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  const auto start = Clock::now();
  EXPECT_EQ(store.Top("free_total", 10).size(), 1u);
  EXPECT_EQ(store.RowOf("free_total", 1)->rank, 1);
  EXPECT_EQ(store.GameReportsOf(1).size(), 1u);  // the open write is not seen
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  EXPECT_EQ(store.GameReportsOf(1).size(), 2u);
}

TEST_F(RecordStoreTest, TheLogStartsAgainWhileReadsAndWritesGoOn) {
  // Reads and writes without a pause for three seconds, and on until five times the log's
  // limit of 16 MiB went through it however slow the machine: the checkpoints copy the log
  // back and it starts again from its beginning, so it holds what a few moments wrote, never
  // every write.
  RecordStore store(path_);
  const std::string action(64 * 1024, 'a');
  constexpr std::uintmax_t kLeastWritten = 5 * std::uintmax_t{16} * 1024 * 1024;
  const auto until = Clock::now() + std::chrono::seconds(3);
  int writes = 0;
  std::uintmax_t written = 0;
  while (Clock::now() < until || written < kLeastWritten) {
    store.AddGameReport({1, 1, "game-" + std::to_string(writes), 1, "rule", "2026", action});
    written += action.size();
    store.AddScore({"free_total"}, 1 + writes % kUsers, 1, writes);
    EXPECT_FALSE(store.Top("free_total", 10).empty());
    EXPECT_TRUE(store.RowOf("free_total", 1 + writes % kUsers).has_value());
    ++writes;
  }
  const auto logBytes = std::filesystem::file_size(path_ + "-wal");
  EXPECT_LT(logBytes, written / 4) << writes << " writes";
}

TEST_F(RecordStoreTest, AFileOfAnEarlierServerIsReadAndGainsOnlyAnIndex) {
  // The tables as the first version of the records made them, with rows.
  Exec(path_,
       "CREATE TABLE schema_parts (part TEXT PRIMARY KEY, version INTEGER);"
       "INSERT INTO schema_parts VALUES ('records', 1);"
       "CREATE TABLE game_reports (report_id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER "
       "NOT NULL, game_mode INTEGER NOT NULL, game_id TEXT NOT NULL, round_cnt INTEGER NOT NULL, "
       "rule TEXT NOT NULL, action_date TEXT NOT NULL, action TEXT NOT NULL, received_at TEXT "
       "NOT NULL DEFAULT (datetime('now')));"
       "CREATE TABLE ranking_scores (ranking_id TEXT NOT NULL, user_id INTEGER NOT NULL, score "
       "INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (ranking_id, user_id));"
       "CREATE INDEX ranking_scores_order ON ranking_scores(ranking_id, score DESC);"
       "INSERT INTO ranking_scores VALUES ('free_total', 1, 5, 1), ('free_total', 2, 8, 2),"
       "('free_total', 3, 5, 0)");
  RecordStore store(path_);
  const std::vector<RecordStore::Row> top = store.Top("free_total", 10);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].userId, 2);
  EXPECT_EQ(top[1].userId, 3);  // reached 5 first
  EXPECT_EQ(top[2].rank, 2);
  EXPECT_EQ(store.RowOf("free_total", 1)->rank, 2);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT name FROM sqlite_master WHERE tbl_name = 'ranking_scores' AND "
                     "type = 'index' AND sql IS NOT NULL ORDER BY name",
                     -1, &query, nullptr);
  std::vector<std::string> indexes;
  while (sqlite3_step(query) == SQLITE_ROW) {
    indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  EXPECT_EQ(indexes, (std::vector<std::string>{"ranking_scores_order", "ranking_scores_top"}));
}

}  // namespace
}  // namespace daifugo::gameserver
