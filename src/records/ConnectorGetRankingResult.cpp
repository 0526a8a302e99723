/*
 * Asks for the user's results in a set of rankings and passes them to a callback. The parse step
 * fills a shared list and the finish step hands that list to the caller, so parsing has to run
 * first.
 */
#include "records/ConnectorGetRankingResult.h"

#include <memory>

#include "records/RankingManager.h"

namespace daifugo {

std::vector<RankingScoreData> ConnectorGetRankingResult::ParseScores(
    const MessagePackData& answer) {
  std::vector<RankingScoreData> scores;
  const MessagePackData ranking = answer.GetDataIf("ranking", MessagePackData());
  for (const auto& [key, value] : ranking.entries()) {
    const MessagePackData entry(value);
    scores.push_back({entry.GetString("ranking_id"), entry.GetInt("rank"), entry.GetInt("score")});
  }
  return scores;
}

engine::Task ConnectorGetRankingResult::Connect(std::vector<std::string> rankingIds,
                                                OnFinish onFinish) {
  // Shared by the parse and finish closures, so that copies of them still refer to the same list.
  auto scores = std::make_shared<std::vector<RankingScoreData>>();
  auto form = [rankingIds](MessagePackData& data) { data.Set("ranking_ids", rankingIds); };
  auto parse = [scores](const MessagePackData& answer) {
    RankingManager::ParseResponseMasterIfAny(answer);
    *scores = ParseScores(answer);
  };
  auto finish = [scores, onFinish = std::move(onFinish)] {
    // An empty callback is allowed.
    if (onFinish) onFinish(*scores);
  };
  engine::Task request = AppServerConnector::Connect("get_ranking_result", form, parse, finish);
  co_await request;
}

}  // namespace daifugo
