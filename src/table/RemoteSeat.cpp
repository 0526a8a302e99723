/*
 * Answers questions about a seat without keeping any state of its own. Two functions settle from
 * flags which client decides, a pair works out how much longer a pass is held, and the last two
 * test a turn decision or a card answer against the current field and hand.
 */
#include "table/RemoteSeat.h"

#include <algorithm>
#include <set>

#include "rules/DfGame.h"

namespace daifugo::table {

// The user's own seat is tested first, so it stays his when it counts as offline, even on the
// master client.
RemoteSeat::Decider RemoteSeat::DeciderOf(bool isUserSeat, bool seatOnline, bool isMasterClient) {
  if (isUserSeat) return Decider::User;
  if (!seatOnline && isMasterClient) return Decider::MasterAi;
  return Decider::Wait;
}

bool RemoteSeat::IsOwnToDecide(bool memberIsUser, bool seatOnline, bool isMasterClient) {
  return seatOnline ? memberIsUser : isMasterClient;
}

// With r 0.8 and 0.3 seconds spent, 0.5 remain; with 1.2 spent the difference is negative and
// becomes 0.
double RemoteSeat::DelayPass(bool lastMeldExceedsHand, double spentSeconds, double r) {
  if (lastMeldExceedsHand) return 0;
  return std::max(0.0, r - spentSeconds);
}

double RemoteSeat::DelayPass(const DfGame& game, const DfPlayer& player, double spentSeconds,
                             double r) {
  const DfMeld* last = game.MeldLast();
  const bool exceeds = last != nullptr && last->cards.size() > player.hand.size();
  return DelayPass(exceeds, spentSeconds, r);
}

namespace {

bool SameMeld(const DfMeld& a, const DfMeld& b) {
  if (a.type != b.type || a.cards.mask() != b.cards.mask() || !a.equalCards(b.cards)) return false;
  // Equal cards are not enough for a sequence with jokers: it also depends on which card each
  // joker stands for.
  if (a.type != DfMeld::Type::SEQ || b.getJkNum() == 0) return true;
  for (const DfCard* card : b.cards) {
    if (card->isJK() && a.JkToCard(card) != b.JkToCard(card)) return false;
  }
  return true;
}

bool IsExchange(DfGame::GetCardsType type) {
  return type == DfGame::GetCardsType::SWAP || type == DfGame::GetCardsType::SWAP_HINMIN;
}

}  // namespace

bool RemoteSeat::IsEnableAction(const DfGame& game, DfGame::Action action, const DfMeld* meld,
                                DfPlayer& player) {
  switch (action) {
    case DfGame::Action::THINKING:
      return true;
    case DfGame::Action::PASS:
      return !game.field.empty();
    case DfGame::Action::MELD:
      if (meld == nullptr) return false;
      for (const DfMeld* own : player.GetMelds()) {
        // canLay is asked about the seat's own meld; the one passed in serves only for comparison.
        if (SameMeld(*own, *meld)) return game.canLay(*own);
      }
      return false;
  }
  return false;
}

bool RemoteSeat::IsEnableCards(const DfPlayer& player, int num, DfGame::GetCardsType type,
                               const DfGame::CardList& cards) {
  const auto count = static_cast<int>(cards.size());
  if (count > num || (IsExchange(type) && count != num)) return false;
  // The queen bomber names numbers, which need not be in the hand.
  if (type == DfGame::GetCardsType::_12BOMBER) return true;
  std::set<const DfCard*> seen;
  for (const DfCard* card : cards) {
    if (card == nullptr || !seen.insert(card).second) return false;
    if (std::find(player.hand.begin(), player.hand.end(), card) == player.hand.end()) return false;
  }
  return true;
}

}  // namespace daifugo::table
