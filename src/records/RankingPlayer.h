#pragma once
// One row of a fetched ranking.

#include <string>

namespace daifugo {

struct RankingPlayer {
  int position = 0;  // the rank the server gives
  int point = 0;     // the score
  std::string id;    // user id
  std::string name;  // nickname

  bool operator==(const RankingPlayer&) const = default;
};

}  // namespace daifugo
