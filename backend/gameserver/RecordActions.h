#pragma once
// The actions of the match records, for a known account: the game report ("exec_game_report")
// and the rankings ("get_ranking", "get_ranking_result", "exec_ranking"), with the ranking
// masters every ranking answer and the status answer carry.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "Account.h"
#include "Answer.h"
#include "RankingCatalog.h"
#include "RecordStore.h"
#include "RequestBody.h"
#include "ServerSettings.h"

namespace daifugo::gameserver {

class RecordActions {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Opens the record tables in the settings' database; bad ranking settings throw.
  RecordActions(const ServerSettings& settings, Clock clock);

  void ExecGameReport(const Account& account, const RequestBody& body, Answer& answer);
  // friendIds: the user's confirmed friends, whom the friends filter ("player_type" 1) ranks
  // with the user.
  void GetRanking(const Account& account, const RequestBody& body, Answer& answer,
                  const std::vector<std::int64_t>& friendIds);
  void GetRankingResult(const Account& account, const RequestBody& body, Answer& answer);
  void ExecRanking(const Account& account, const RequestBody& body, Answer& answer);
  // The "ranking_master" block of now, packed. The masters change with the local month only,
  // so the block is made once a month and shared by the answers of that month.
  Answer::Packed MasterBlock() const;

  // The most one round under a rule of that many seats gives: the best rank's points and
  // the bonus of rising from the lowest rank, each the seat count.
  static int MaxRoundScore(int seats) { return 2 * seats; }

 private:
  DateTime LocalNow() const;
  std::vector<RankingCatalog::Master> MastersNow() const;
  // The user and the friends with a score in that ranking, numbered densely by score, the
  // best `limit` rows and the user's own row last when it is not among them.
  std::vector<RecordStore::Row> AmongFriends(std::string_view rankingId,
                                             const std::optional<RecordStore::Row>& own,
                                             const std::vector<std::int64_t>& friendIds,
                                             long long limit);

  struct MonthBlock {
    std::chrono::year_month month;
    Answer::Packed block;
  };

  const ServerSettings& settings_;
  Clock clock_;
  mutable std::atomic<std::shared_ptr<const MonthBlock>> masterBlock_;
  RankingCatalog catalog_;
  RecordStore store_;
};

}  // namespace daifugo::gameserver
