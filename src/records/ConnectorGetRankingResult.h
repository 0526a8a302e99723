#pragma once
// "get_ranking_result": the user's rank and score in the given rankings.

#include <functional>
#include <string>
#include <vector>

#include "records/RankingScoreData.h"
#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorGetRankingResult : public AppServerConnector {
 public:
  using OnFinish = std::function<void(const std::vector<RankingScoreData>&)>;

  engine::Task Connect(std::vector<std::string> rankingIds, OnFinish onFinish);

  // The entries of "ranking" in map order.
  static std::vector<RankingScoreData> ParseScores(const MessagePackData& answer);
};

}  // namespace daifugo
