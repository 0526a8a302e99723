/*
 * Answers the hub's questions about the match by passing them to the game manager, which is held
 * by reference and must outlive this object. While the manager has no game, the round count is 0
 * and ranks are NONE.
 */
#include "online/TableMatch.h"

#include "table/GameManager.h"

namespace daifugo {

void TableMatch::FinishGame() {
  gameManager_.FinishGame();
}

std::string TableMatch::CreateResumeStr() const {
  return gameManager_.CreateResumeStr();
}

void TableMatch::SetResumeData(const std::string& resumeStr) {
  gameManager_.SetResumeData(resumeStr);
}

bool TableMatch::HasGame() const {
  return gameManager_.game() != nullptr;
}

std::int32_t TableMatch::RoundCount() const {
  const DfGame* game = gameManager_.game();
  return game ? game->roundCount : 0;
}

DfGameRank TableMatch::RankOfSeat(std::int32_t dfId) const {
  const DfGame* game = gameManager_.game();
  if (game == nullptr) return DfGameRank::NONE;
  for (const auto& player : game->players) {
    if (player->id == dfId) return player->rank;
  }
  return DfGameRank::NONE;
}

}  // namespace daifugo
