#pragma once
// One round's record as the table and the result widgets read it; the match records'
// round record implements it. Lower layers pass it on without knowing its binary form.

#include <cstdint>
#include <string>
#include <vector>

#include "rules/DfGameRank.h"

namespace daifugo::services {

class RoundRecord {
 public:
  // One player of the round, in rank order.
  struct Player {
    std::int32_t uniqueId = 0;
    std::string name;
    DfGameRank rank = DfGameRank::NONE;
    std::int32_t pointOfRank = 0;   // the points of the rank in this round
    std::int32_t pointOfBonus = 0;  // the bonus points of this round
    std::int32_t pointOfRound = 0;  // rank points plus bonus
    std::int32_t pointOfGame = 0;   // the running total of the game
  };

  virtual ~RoundRecord() = default;

  // The players of the round in rank order.
  virtual std::vector<Player> players() const = 0;
};

}  // namespace daifugo::services
