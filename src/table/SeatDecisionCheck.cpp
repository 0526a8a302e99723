/*
 * Checks a seat's turn decision or card answer against the running game and, for card answers,
 * says in text why it is refused. A pass needs a field that is not empty; a meld must match one
 * that filterMeld leaves from the seat's own melds. A card answer is tested for its count, then
 * card by card for repeats and presence in the hand, and a SWAP_HINMIN answer is finally compared
 * with the cards kept.
 */
#include "table/SeatDecisionCheck.h"

#include <algorithm>
#include <vector>

namespace daifugo::table {
namespace {

using Type = DfGame::GetCardsType;

// Only the entries before i are searched, so the first of two equal cards passes and the second is
// reported.
bool Repeats(const DfGame::CardList& cards, std::size_t i) {
  return std::find(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(i), cards[i]) !=
         cards.begin() + static_cast<std::ptrdiff_t>(i);
}

bool RepeatsNumber(const DfGame::CardList& cards, std::size_t i) {
  return std::any_of(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(i),
                     [&](const DfCard* c) { return c->number == cards[i]->number; });
}

}  // namespace

bool SeatDecisionCheck::SameMeld(const DfMeld& a, const DfMeld& b) {
  if (a.type != b.type || a.cards.size() != b.cards.size() || !a.equalCards(b.cards)) return false;
  if (a.type != DfMeld::Type::SEQ) return true;
  for (const DfCard* card : a.cards) {
    if (card->isJK() && a.JkToCard(card) != b.JkToCard(card)) return false;
  }
  return true;
}

bool SeatDecisionCheck::IsEnableAction(const DfGame& game, DfGame::Action action,
                                       const DfMeld* meld, DfPlayer& player) {
  switch (action) {
    case DfGame::Action::THINKING:
      return true;
    case DfGame::Action::PASS:
      return !game.field.empty();
    case DfGame::Action::MELD:
      break;
  }
  if (meld == nullptr || meld->cards.empty()) return false;
  for (const DfCard* card : meld->cards) {
    // A null card or one outside the hand ends the check here, before SameMeld compares the meld.
    if (card == nullptr || !player.HasHand(card)) return false;
  }
  std::vector<const DfMeld*> legal;
  game.filterMeld(player.GetMelds(), legal);
  return std::any_of(legal.begin(), legal.end(),
                     [&](const DfMeld* candidate) { return SameMeld(*candidate, *meld); });
}

std::string SeatDecisionCheck::CardsRefusal(const DfGame& game, const DfPlayer& player, int num,
                                            DfGame::GetCardsType type,
                                            const DfGame::CardList& cards) {
  const int count = static_cast<int>(cards.size());
  // An exchange of 2 cards answered with 1 gives "count 1 of 2"; other types accept fewer, even
  // none.
  const bool exact = type == Type::SWAP || type == Type::SWAP_HINMIN;
  if (exact && count != num) return "count " + std::to_string(count) + " of " + std::to_string(num);
  if (count > num) return "more than " + std::to_string(num);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (cards[i] == nullptr) return "no card";
    if (Repeats(cards, i)) return "repeated " + cards[i]->ToString();
    if (type == Type::_12BOMBER) {
      if (RepeatsNumber(cards, i)) return "repeated number " + cards[i]->ToString();
    } else if (!player.HasHand(cards[i])) {
      return "not in hand " + cards[i]->ToString();
    }
  }
  return type == Type::SWAP_HINMIN ? HinminRefusal(game, player, cards) : "";
}

// Needs cards that CardsRefusal has already passed, since it dereferences them untested. The given
// cards are held against those kept: giving a 9 while keeping a 10 is refused, while equal numbers
// pass.
std::string SeatDecisionCheck::HinminRefusal(const DfGame& game, const DfPlayer& player,
                                             const DfGame::CardList& cards) {
  const bool jokersAside = game.rule.swapWithoutJk;
  for (const DfCard* given : cards) {
    if (jokersAside && given->isJK()) return "a joker is kept aside";
    for (const DfCard* kept : player.hand) {
      if (std::find(cards.begin(), cards.end(), kept) != cards.end()) continue;
      if (jokersAside && kept->isJK()) continue;
      if (kept->number > given->number) {
        return "keeps " + kept->ToString() + " above " + given->ToString();
      }
    }
  }
  return "";
}

}  // namespace daifugo::table
