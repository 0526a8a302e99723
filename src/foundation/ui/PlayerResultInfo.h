// What the result rows read of one player of a round record: the match records' round
// record fills it (PlayerViewResult::SetPlayerInfo also takes that record's player type
// directly, by its fields).
#pragma once

#include <cstdint>
#include <string>

#include "rules/DfGameRank.h"

namespace daifugo {

struct PlayerResultInfo {
  std::int32_t uniqueId = 0;
  std::string name;
  DfGameRank rank = DfGameRank::NONE;
  std::int32_t pointOfRank = 0;
  std::int32_t pointOfBonus = 0;
  std::int32_t pointOfRound = 0;
  std::int32_t pointOfGame = 0;
};

}  // namespace daifugo
