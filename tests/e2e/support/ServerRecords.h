#pragma once
// What the game server of an end-to-end run has stored from the clients, read from its
// database (read-only, beside the running server).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct StoredGameReport {
  std::int64_t userId = 0;
  std::int64_t gameMode = 0;
  std::string gameId;
  std::int64_t roundCount = 0;
  std::string action;  // the action log sent with the report
};

struct StoredRankingScore {
  std::string rankingId;
  std::int64_t userId = 0;
  std::int64_t score = 0;
};

struct StoredBlock {
  std::int64_t userId = 0;
  std::int64_t targetId = 0;
  std::int64_t reason = 0;
  std::string gameId;
};

class ServerRecords {
 public:
  explicit ServerRecords(std::filesystem::path database) : database_(std::move(database)) {}

  std::vector<StoredGameReport> GameReports() const;
  std::vector<StoredRankingScore> RankingScores() const;
  // Bug reports kept, one text each.
  std::vector<std::string> BugReports() const;
  std::int64_t Accounts() const;
  // The accounts' user ids, oldest first.
  std::vector<std::int64_t> UserIds() const;
  std::vector<StoredBlock> Blocks() const;
  // The name of the account the device signs in with; empty without one.
  std::string NicknameOf(const std::string& termId) const;
  // Operator notices marked read, by every account.
  std::int64_t NoticeReads() const;

 private:
  // The one number a counting statement answers; 0 without the table.
  std::int64_t Count(const char* sql) const;

  std::filesystem::path database_;
};

}  // namespace e2e
