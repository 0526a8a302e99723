#pragma once
// One fetched ranking: its master (none when there is nothing to show) and its rows in the
// order received.

#include <optional>
#include <vector>

#include "records/RankingMasterData.h"
#include "records/RankingPlayer.h"

namespace daifugo {

struct RankingData {
  enum class RuleType { Free = 0, Event = 1 };
  enum class FilteringType { All = 0, Friend = 1 };
  enum class TimeType { CurrentMonth = 0, LastMonth = 1, Total = 2, TwoMonthBefore = 3 };

  std::optional<RankingMasterData> master;
  std::vector<RankingPlayer> players;

  bool isEmpty() const { return !master.has_value(); }
};

}  // namespace daifugo
