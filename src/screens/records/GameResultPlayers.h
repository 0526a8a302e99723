#pragma once
// The rows of the result scene's players window, made from the match history: each player's
// total after their last round, computer players only after a practice game, ranks dense by
// points (equal points share a rank), then the spectators who never played. After a friends
// game the totals must sum to 0; a different sum goes to the bug report with the rounds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/HistoryData.h"

namespace daifugo {

class GameResultPlayers {
 public:
  struct Row {
    std::int32_t uniqueId = 0;
    std::string name;
    std::int32_t point = 0;
    int rank = 0;
    bool isAudience = false;
    bool operator==(const Row&) const = default;
  };

  // isStandalone keeps computer players; isFriends checks the sum, writing a report through
  // addLog when it is not 0.
  static std::vector<Row> Create(const HistoryData& history, bool isStandalone, bool isFriends,
                                 const std::function<void(const std::string&)>& addLog);
  // The bug report's text for a sum that is not 0.
  static std::string SumReport(std::int32_t sum, const HistoryData& history,
                               const std::vector<Row>& rows);
};

}  // namespace daifugo
