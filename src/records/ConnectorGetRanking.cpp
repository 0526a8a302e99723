/*
 * Requests the rows of one ranking and stores them in the caller's shared RankingData. Connect
 * hands the base connector one closure that fills the request and one that reads the answer
 * through ParseRecords.
 */
#include "records/ConnectorGetRanking.h"

#include "records/RankingManager.h"

namespace daifugo {

std::vector<RankingPlayer> ConnectorGetRanking::ParseRecords(const MessagePackData& answer) {
  std::vector<RankingPlayer> rows;
  // A missing block falls back to an empty map, so the loop runs zero times and the result is an
  // empty list.
  const MessagePackData ranking = answer.GetDataIf("ranking", MessagePackData());
  const MessagePackData records = ranking.GetDataIf("records", MessagePackData());
  for (const auto& [key, value] : records.entries()) {
    const MessagePackData row(value);
    rows.push_back({row.GetInt("rank"), row.GetInt("score"), row.GetString("user_id"),
                    row.GetString("nickname")});
  }
  return rows;
}

engine::Task ConnectorGetRanking::Connect(std::shared_ptr<RankingData> rankingData,
                                          bool isFriendRanking, int dataNum,
                                          std::function<void()> onFinish) {
  const std::string rankingId = rankingData->master ? rankingData->master->rankingId : "";
  auto form = [rankingId, isFriendRanking, dataNum](MessagePackData& data) {
    data.Set("ranking_id", rankingId);
    data.Set("player_type", isFriendRanking ? 1 : 0);
    data.Set("record_num", dataNum);
  };
  // Capturing the shared pointer keeps the data alive until the answer is parsed; the new rows
  // replace the old ones.
  auto parse = [rankingData](const MessagePackData& answer) {
    RankingManager::ParseResponseMasterIfAny(answer);
    rankingData->players = ParseRecords(answer);
  };
  engine::Task request =
      AppServerConnector::Connect("get_ranking", form, parse, std::move(onFinish));
  co_await request;
}

}  // namespace daifugo
