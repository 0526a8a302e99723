#pragma once
// Game reports and ranking scores in SQLite, beside the accounts in the same database file
// (its own writing connection and reading ones; the tables are created and migrated when the
// store opens). Values reach SQL only as bound parameters. Reads run side by side and never
// wait for a write: a ranking's top rows come from its index in score order, and a user's
// position from the scores held in order in memory, so neither grows with the ranking.

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RankingPositions.h"
#include "SqliteReaders.h"

namespace daifugo::gameserver {

class RecordStore {
 public:
  struct GameReport {
    std::int64_t userId = 0;
    int gameMode = 0;
    std::string gameId;
    std::int64_t roundCount = 0;
    std::string rule;
    std::string actionDate;  // empty without a log
    std::string action;      // the log text; empty without a log
  };

  struct Row {
    std::int64_t userId = 0;
    std::string nickname;
    std::int64_t rank = 0;
    std::int64_t score = 0;
  };

  explicit RecordStore(const std::string& path);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  static constexpr int kSchemaVersion = 1;

  // uploadId: the client's id of the upload ("" for none). An id the user sent before makes
  // the call a repeat that stores nothing; both return false for a repeat.
  bool AddGameReport(const GameReport& report, std::string_view uploadId = {});
  std::vector<GameReport> GameReportsOf(std::int64_t userId);
  // Adds points to the user's score in each ranking; one transaction.
  bool AddScore(const std::vector<std::string>& rankingIds, std::int64_t userId,
                std::int64_t points, std::int64_t nowMillis, std::string_view uploadId = {});
  // The best `limit` rows by score (equal scores share a rank; the earlier to reach a score
  // comes first).
  std::vector<Row> Top(std::string_view rankingId, std::int64_t limit);
  // The user's row, or nothing without a score.
  std::optional<Row> RowOf(std::string_view rankingId, std::int64_t userId);

 private:
  void Migrate();
  // Records the user's upload id inside the running transaction; false when it was there.
  bool ClaimUpload(std::int64_t userId, std::string_view uploadId);
  std::vector<RankingPositions::Score> ScoresOf(std::string_view rankingId);

  std::mutex writing_;  // one write at a time, on the writing connection
  sqlite3* db_ = nullptr;
  SqliteReaders readers_;
  RankingPositions positions_;
};

}  // namespace daifugo::gameserver
