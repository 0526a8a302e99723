#pragma once
// The ranking masters the game server sent last: the running event, the master of a kind and
// period, one ranking's rows and the report of a nationwide round's points.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Task.h"
#include "foundation/storage/SingletonComponent.h"
#include "records/RankingData.h"
#include "records/RankingMasterData.h"
#include "server/MessagePackData.h"

namespace daifugo {

class RankingManager : public SingletonComponent<RankingManager> {
 public:
  using RuleType = RankingData::RuleType;
  using TimeType = RankingData::TimeType;
  using FilteringType = RankingData::FilteringType;

  std::vector<RankingMasterData> masters;  // in the order of the last "ranking_master" map

  // Replaces the masters when the answer carries "ranking_master"; else changes nothing.
  void ParseResponseMaster(const MessagePackData& response);
  // The same on the running instance, for the answer readers of the requests.
  static void ParseResponseMasterIfAny(const MessagePackData& response);

  // The running event master (the first open master with a rule), or none.
  const RankingMasterData* eventMaster();
  const RankingMasterData* eventMaster(DateTime now);
  bool hasEvent() { return eventMaster() != nullptr; }
  // True when that non-empty rule string is the running event's rule.
  bool IsEventRule(std::string_view ruleString);
  // The first master of that kind whose start falls in that period, or none. An unknown
  // period throws "unsupport timeType=N".
  const RankingMasterData* GetRankingMaster(RuleType ruleType, TimeType timeType) const;
  const RankingMasterData* GetRankingMaster(RuleType ruleType, TimeType timeType,
                                            DateTime now) const;
  // The kind and period under which GetRankingMaster finds that master again; a master that
  // started before the previous month and is not all-time has no period (nullopt).
  using DataType = std::pair<RuleType, std::optional<TimeType>>;
  static DataType GetRankingDataType(const RankingMasterData& master);
  static DataType GetRankingDataType(const RankingMasterData& master, DateTime now);

  // Fetches one ranking's rows; onLoad runs after success.
  engine::Task LoadRanking(RankingMasterData master, FilteringType filteringType, int dataNum,
                           std::function<void(const RankingData&)> onLoad);
  // Reports one round's points under that rule as an owed upload (kept on disk until the
  // server has taken it); onResult runs once it has been taken in this process.
  engine::Task ReportScore(std::string ruleString, std::int32_t pointAdd,
                           std::function<void()> onResult);

  // Whether a master's start falls in the period of timeType at now.
  static bool MatchesPeriod(const RankingMasterData& master, TimeType timeType, DateTime now);

 private:
  std::optional<std::size_t> eventIndex_;
};

}  // namespace daifugo
