/*
 * Passes the recorded action number on unchecked as an engine action, and marks both swap requests
 * as exchanges, so the log matches their choices to a hand instead of taking the next one.
 */
#include "rules/DfGameReplayListener.h"

namespace daifugo {

DfGame::Action DfGameReplayListener::getAction(int, DfPlayer&, DfMeld& meld, bool& doKakumei) {
  return static_cast<DfGame::Action>(log_.ReadGetAction(meld, doKakumei));
}

std::optional<DfGame::CardList> DfGameReplayListener::getCards(int, DfPlayer& player, int num,
                                                               DfGame::GetCardsType type) {
  const bool exchange =
      type == DfGame::GetCardsType::SWAP || type == DfGame::GetCardsType::SWAP_HINMIN;
  return log_.ReplayGetCards(player, num, exchange);
}

}  // namespace daifugo
