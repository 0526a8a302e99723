#pragma once

#include <string>
#include <vector>

namespace daifugo {

// Finishing rank of a seat; DfGame::Rank names it inside the engine. Kept in its own header
// because the seat and the engine both need it and the engine includes the seat.
enum class DfGameRank { NONE = -1, DAIFUGO = 0, FUGO = 1, HEIMIN = 2, HINMIN = 3, DAIHINMIN = 4 };

// The member name, for error texts and debug output.
inline std::string RankName(DfGameRank rank) {
  switch (rank) {
    case DfGameRank::NONE:
      return "NONE";
    case DfGameRank::DAIFUGO:
      return "DAIFUGO";
    case DfGameRank::FUGO:
      return "FUGO";
    case DfGameRank::HEIMIN:
      return "HEIMIN";
    case DfGameRank::HINMIN:
      return "HINMIN";
    case DfGameRank::DAIHINMIN:
      return "DAIHINMIN";
  }
  return std::to_string(static_cast<int>(rank));
}

// The ranks given at a table of `seats` seats (2..5), best first.
inline std::vector<DfGameRank> RanksInUse(int seats) {
  using R = DfGameRank;
  switch (seats) {
    case 2:
      return {R::DAIFUGO, R::DAIHINMIN};
    case 3:
      return {R::DAIFUGO, R::HEIMIN, R::DAIHINMIN};
    case 4:
      return {R::DAIFUGO, R::FUGO, R::HINMIN, R::DAIHINMIN};
    default:
      return {R::DAIFUGO, R::FUGO, R::HEIMIN, R::HINMIN, R::DAIHINMIN};
  }
}

}  // namespace daifugo
