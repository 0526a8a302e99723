// The card exchange between rounds, and the checks of every card list a listener answers.
#include <algorithm>
#include <span>
#include <stdexcept>

#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Rank = DfGame::Rank;

// Cards a rank gives up in the exchange, the same count for both partners of a pair: 2 between
// DAIFUGO and DAIHINMIN, 1 between FUGO and HINMIN. A value outside the five ranks throws.
int SwapNum(Rank rank) {
  switch (rank) {
    case Rank::DAIFUGO:
      return 2;
    case Rank::FUGO:
      return 1;
    case Rank::HEIMIN:
      return 0;
    case Rank::HINMIN:
      return 1;
    case Rank::DAIHINMIN:
      return 2;
    default:
      throw std::invalid_argument("rank=" + RankName(rank));
  }
}

// The result indexes swapCards unchecked, so the ranks used here must keep enum values from 0 to
// 4.
int RankIndex(Rank rank) {
  return static_cast<int>(rank);
}

std::string SwapCountError(int num, const DfGame::CardList& cards, Rank rank,
                           const DfPlayer& player) {
  return "GetCardsSwap swapNum=" + std::to_string(num) + ",cards=" + DfCard::ArrayToString(cards) +
         ",rank=" + RankName(rank) + ",player.hand=" + DfCard::ArrayToString(player.hand);
}

}  // namespace

void DfGame::startSwap() {
  // Swap skips a rank whose slot is filled, so answers left from an earlier exchange would be used
  // again if they stayed here.
  for (auto& cards : swapCards) cards.reset();
  // The next phase is pushed before the event goes out, so a listener reading the engine already
  // sees it on the stack.
  Push(rule.swapType == DfRule::EnumSwapType::MORAU_WATASU ? Phase::SWAP_MORAU : Phase::SWAP_DOUJI);
  Raise(EventId::START_SWAP);
}

// Collects the choices of the phase's ranks in swapCards and moves cards only once all are in. The
// slots outlast the call, so a repeated phase asks only the ranks still missing.
void DfGame::Swap(Phase phase) {
  static constexpr Rank kDouji[] = {Rank::DAIFUGO, Rank::FUGO, Rank::HINMIN, Rank::DAIHINMIN};
  static constexpr Rank kMorau[] = {Rank::HINMIN, Rank::DAIHINMIN};
  static constexpr Rank kWatasu[] = {Rank::DAIFUGO, Rank::FUGO};
  std::span<const Rank> order;
  switch (phase) {
    case Phase::SWAP_DOUJI:
      order = kDouji;
      break;
    case Phase::SWAP_MORAU:
      order = kMorau;
      break;
    case Phase::SWAP_WATASU:
      order = kWatasu;
      break;
    default:
      throw std::invalid_argument("phase=" + PhaseName(phase));
  }
  bool complete = true;
  for (Rank rank : order) {
    DfPlayer* holder = PlayerOfRank(playersRankZenkai, rank);
    // A rank with no holder is passed over, so it cannot hold up the phase.
    if (holder == nullptr || swapCards[RankIndex(rank)].has_value()) continue;
    CardList cards;
    if (GetCardsSwap(*holder, rank, cards)) {
      swapCards[RankIndex(rank)] = std::move(cards);
    } else {
      // The loop goes on after a missing answer, so one undecided seat does not keep the others
      // from being asked in the same pass.
      complete = false;
    }
  }
  if (!complete) {
    Push(phase);
    return;
  }
  ChangeHand(Rank::DAIFUGO, Rank::DAIHINMIN, phase);
  if (players.size() >= 4) ChangeHand(Rank::FUGO, Rank::HINMIN, phase);
  // Pushed only after the lower ranks' cards have moved, so the upper ranks choose from hands that
  // already include what they received.
  if (phase == Phase::SWAP_MORAU) Push(Phase::SWAP_WATASU);
}

// Returns false, with cards untouched, while the listener is undecided; the caller then repeats
// the phase.
bool DfGame::GetCardsSwap(DfPlayer& player, Rank rank, CardList& cards) {
  const int num = SwapNum(rank);
  std::optional<CardList> answer;
  switch (rank) {
    case Rank::DAIFUGO:
    case Rank::FUGO:
      answer = getCards(player, num, GetCardsType::SWAP);
      break;
    case Rank::HEIMIN:
      answer = CardList{};
      break;
    default:
      // Both lower ranks come here. A forced pick does not go through getCards, so it is not
      // written to the resume log and has to follow from the hand and the rule alone.
      answer = rule.chooseDaihinmin ? getCards(player, num, GetCardsType::SWAP_HINMIN)
                                    : getCardsHinmin(player, num);
      break;
  }
  if (!answer) return false;
  // Listener answers were already counted in CheckCardsAnswer; this catches a forced pick that
  // came up short because the hand ran out of eligible cards.
  if (static_cast<int>(answer->size()) != num) {
    throw std::invalid_argument(SwapCountError(num, *answer, rank, player));
  }
  cards = std::move(*answer);
  return true;
}

// Picks from the back of the hand, so the result depends on the hand's order. If a hand ends in X,
// Y, joker and num is 2, the pick is joker, Y, or Y, X when swapWithoutJk is set. It may return
// fewer than num.
DfGame::CardList DfGame::getCardsHinmin(const DfPlayer& hinmin, int num) const {
  CardList cards;
  for (auto it = hinmin.hand.rbegin(); it != hinmin.hand.rend(); ++it) {
    if (static_cast<int>(cards.size()) >= num) break;
    if (rule.swapWithoutJk && (*it)->isJK()) continue;
    cards.push_back(*it);
  }
  return cards;
}

void DfGame::ChangeHand(Rank rankFugo, Rank rankHinmin, Phase phase) {
  DfPlayer* upper = PlayerOfRank(playersRankZenkai, rankFugo);
  DfPlayer* lower = PlayerOfRank(playersRankZenkai, rankHinmin);
  // Checked before the holders are looked at, so a wrong phase throws even when no pair exists,
  // and the default case below can only be SWAP_WATASU.
  if (phase != Phase::SWAP_DOUJI && phase != Phase::SWAP_MORAU && phase != Phase::SWAP_WATASU) {
    throw std::invalid_argument("phase=" + PhaseName(phase));
  }
  if (upper == nullptr || lower == nullptr) return;
  // In the two-step exchange only the giving side's cards have been chosen so far.
  static const CardList kNone;
  const auto& upperChoice = swapCards[RankIndex(rankFugo)];
  const auto& lowerChoice = swapCards[RankIndex(rankHinmin)];
  // These refer to the stored choices without copying them, so the slots must not be reset before
  // the listener call returns.
  const CardList& upperCards = upperChoice ? *upperChoice : kNone;
  const CardList& lowerCards = lowerChoice ? *lowerChoice : kNone;
  switch (phase) {
    case Phase::SWAP_DOUJI:
      // Both choices were made before any card moved. The listener is told last, when both hands
      // are final.
      upper->RemoveHand(upperCards);
      lower->AddHand(upperCards);
      lower->RemoveHand(lowerCards);
      upper->AddHand(lowerCards);
      if (listener != nullptr) listener->OnSwap(*upper, *lower, upperCards, lowerCards);
      break;
    case Phase::SWAP_MORAU:
      lower->RemoveHand(lowerCards);
      upper->AddHand(lowerCards);
      if (listener != nullptr) listener->OnWatashi(*lower, *upper, lowerCards);
      break;
    // The lower slot still holds the cards given during SWAP_MORAU, so only upperCards may be
    // moved here.
    default:
      upper->RemoveHand(upperCards);
      lower->AddHand(upperCards);
      if (listener != nullptr) listener->OnWatashi(*upper, *lower, upperCards);
      break;
  }
}

// Without a listener the result is the same as an undecided one. An answer is checked before it is
// logged, so a refused list throws and never reaches the resume data.
std::optional<DfGame::CardList> DfGame::getCards(DfPlayer& player, int num, GetCardsType type) {
  if (listener == nullptr) return std::nullopt;
  std::optional<CardList> cards = listener->getCards(actionId, player, num, type);
  if (!cards) return std::nullopt;
  CheckCardsAnswer(player, num, type, *cards);
  resumeManager.WriteGetCards(*cards);
  return cards;
}

void DfGame::CheckCardsAnswer(const DfPlayer& player, int num, GetCardsType type,
                              const CardList& cards) const {
  // Exchanges need exactly num cards; the other types accept anything from none up to num.
  const bool exact = type == GetCardsType::SWAP || type == GetCardsType::SWAP_HINMIN;
  const int count = static_cast<int>(cards.size());
  if (exact && count != num) {
    throw std::invalid_argument(SwapCountError(num, cards, getRankZenkai(&player), player));
  }
  if (count > num) {
    throw std::invalid_argument("too many cards: num=" + std::to_string(num) +
                                ",cards=" + DfCard::ArrayToString(cards));
  }
  for (size_t i = 0; i < cards.size(); ++i) {
    const DfCard* card = cards[i];
    if (card == nullptr) throw std::invalid_argument("card=null");
    // Looks only at the cards before position i; find returning that position means there was no
    // earlier copy.
    const bool repeated = std::find(cards.begin(), cards.begin() + i, card) != cards.begin() + i;
    if (repeated) throw std::invalid_argument("card repeated: card=" + card->ToString());
    // A bomber answer names numbers, not cards to give, so its cards need not be in the hand, but
    // two cards of one number are refused even if their suits differ.
    if (type == GetCardsType::_12BOMBER) {
      const bool numberRepeated = std::any_of(cards.begin(), cards.begin() + i,
                                              [&](auto* c) { return c->number == card->number; });
      if (numberRepeated) throw std::invalid_argument("number repeated: card=" + card->ToString());
    } else if (!player.HasHand(card)) {
      throw std::invalid_argument("card not in hand: card=" + card->ToString() +
                                  ",id=" + std::to_string(player.id));
    }
  }
}

// Finds the seat's own meld matching the answer and returns that element, so what gets laid comes
// from the seat's list and not from the listener's object.
const DfMeld& DfGame::CheckMeldAnswer(DfPlayer& player, const DfMeld& meld) const {
  for (const DfMeld* candidate : player.GetMelds()) {
    // Equal card lists hold equal sets, so the masks turn most candidates away at once.
    if (candidate->type != meld.type || candidate->cards.mask() != meld.cards.mask() ||
        !candidate->equalCards(meld.cards)) {
      continue;
    }
    // The same cards can form different sequences: 5, 6 and a joker make 4-5-6 or 5-6-7. The
    // candidate must therefore map each joker to the same card as the answer does.
    if (meld.type == DfMeld::Type::SEQ && meld.getJkNum() > 0) {
      bool sameMap = true;
      for (const DfCard* card : meld.cards) {
        if (card->isJK() && candidate->JkToCard(card) != meld.JkToCard(card)) sameMap = false;
      }
      if (!sameMap) continue;
    }
    if (!canLay(*candidate)) {
      throw std::invalid_argument("meld may not be laid: meld=" + meld.ToString());
    }
    return *candidate;
  }
  throw std::invalid_argument("meld not in hand: meld=" + meld.ToString() +
                              ",id=" + std::to_string(player.id));
}

const DfMeld& DfGame::CheckOwnMeldAnswer(DfPlayer& player, const DfMeld& own,
                                         size_t position) const {
  const auto& melds = player.GetMelds();
  // A result equal to the list's size means not found. Since own is then known to be an element of
  // the list, no cards or joker mappings need comparing.
  if (PositionOfMeld(melds, &own, position) == melds.size()) {
    throw std::invalid_argument("meld not in hand: meld=" + own.ToString() +
                                ",id=" + std::to_string(player.id));
  }
  if (!canLay(own)) throw std::invalid_argument("meld may not be laid: meld=" + own.ToString());
  return own;
}

}  // namespace daifugo
