#pragma once
// The user's place in one ranking.

#include <string>

namespace daifugo {

struct RankingScoreData {
  std::string rankingId;
  int rank = 0;
  int score = 0;

  bool operator==(const RankingScoreData&) const = default;
};

}  // namespace daifugo
