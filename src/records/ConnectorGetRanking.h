#pragma once
// "get_ranking": the rows of one ranking, among everybody or among friends.

#include <functional>
#include <memory>

#include "records/RankingData.h"
#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorGetRanking : public AppServerConnector {
 public:
  // Fills rankingData->players from "ranking" / "records"; onFinish runs after success.
  engine::Task Connect(std::shared_ptr<RankingData> rankingData, bool isFriendRanking, int dataNum,
                       std::function<void()> onFinish);

  // The rows of an answer in map order; none without "ranking" or "records".
  static std::vector<RankingPlayer> ParseRecords(const MessagePackData& answer);
};

}  // namespace daifugo
