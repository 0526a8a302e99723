// Whether a seat's decision is one that seat could make now. Decisions made at this table
// come from its own inputs and computer players; decisions from other clients are checked the
// same way before the engine sees them, so a client cannot play cards it does not hold.
#pragma once

#include <string>

#include "rules/DfGame.h"
#include "rules/DfMeld.h"
#include "rules/DfPlayer.h"

namespace daifugo::table {

class SeatDecisionCheck {
 public:
  // A pass needs a meld on the field; a meld must equal (type, cards, joker map) one of the
  // seat's melds that the engine's legality filter keeps.
  static bool IsEnableAction(const DfGame& game, DfGame::Action action, const DfMeld* meld,
                             DfPlayer& player);
  // Why a card choice is refused; empty when it is accepted. Cards come from the seat's hand
  // without repeats (a queen bomber names numbers, each once), the exchange gives exactly
  // `num` and every other choice at most `num`, and a poorer seat keeps no card stronger than
  // one it gives.
  static std::string CardsRefusal(const DfGame& game, const DfPlayer& player, int num,
                                  DfGame::GetCardsType type, const DfGame::CardList& cards);

 private:
  static bool SameMeld(const DfMeld& a, const DfMeld& b);
  static std::string HinminRefusal(const DfGame& game, const DfPlayer& player,
                                   const DfGame::CardList& cards);
};

}  // namespace daifugo::table
