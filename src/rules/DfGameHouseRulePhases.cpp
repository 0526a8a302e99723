// The phases a meld or the round set-up can set off: 7-pass, 10-discard, Q-bomber, cataclysm.
#include <algorithm>

#include "rules/DfGame.h"

namespace daifugo {

// Runs once to set up and again for each attempt at an answer. The first call caps the count,
// raises the event and pushes the phase; later calls ask for cards. No answer pushes the same
// phase again and changes nothing else, so the question can be repeated.
void DfGame::process7Watashi() {
  if (!_7WatashiInit) {
    _7WatashiInit = true;
    if (playerCurrent->hand.empty()) {
      _7WatashiPlayer = nullptr;
      return;
    }
    // A count of 3 with 2 cards in hand becomes 2; otherwise the request could never be met.
    _7WatashiNum = std::min(_7WatashiNum, playerCurrent->HandCount());
    Raise(EventId::_7WATASHI);
    Push(Phase::_7WATASHI);
    return;
  }
  std::optional<CardList> cards = getCards(*playerCurrent, _7WatashiNum, GetCardsType::_7WATASHI);
  if (!cards) {
    Push(Phase::_7WATASHI);
    return;
  }
  playerCurrent->RemoveHand(*cards);
  _7WatashiPlayer->AddHand(*cards);
  if (listener != nullptr) listener->OnWatashi(*playerCurrent, *_7WatashiPlayer, *cards);
  _7WatashiPlayer = nullptr;
  process7WatashiFinish(rule.kinshi && (rule.kinshi7watashi || _7WatashiKinshi));
}

void DfGame::process10Sute() {
  if (!_10SuteInit) {
    _10SuteInit = true;
    if (playerCurrent->hand.empty()) return;
    _10SuteNum = std::min(_10SuteNum, playerCurrent->HandCount());
    Raise(EventId::_10SUTE);
    Push(Phase::_10SUTE);
    return;
  }
  std::optional<CardList> cards = getCards(*playerCurrent, _10SuteNum, GetCardsType::_10SUTE);
  if (!cards) {
    Push(Phase::_10SUTE);
    return;
  }
  playerCurrent->RemoveHand(*cards);
  // With false the cards enter the removal history but not the visible list.
  RemoveCards(*cards, false);
  if (listener != nullptr) listener->OnSute(*playerCurrent, *cards);
  process7WatashiFinish(rule.kinshi && (rule.kinshi10sute || _10SuteKinshi));
}

// Shared ending of the 7 and 10 phases, called after the cards have left the hand. It acts only on
// an emptied hand. The next seat is looked up again because actionFinish can end other seats too,
// among them the one due to play.
void DfGame::process7WatashiFinish(bool kinshiAgari) {
  if (!playerCurrent->hand.empty()) return;
  actionFinish(playerCurrent, kinshiAgari);
  if (isFinishRound()) return;
  if (rule.agariNagashi) Push(Phase::CLEAR_FIELD);
  if (playerNext != nullptr && !playerNext->isAlive()) playerNext = getPlayerNext(playerNext);
}

void DfGame::process12Bomber() {
  if (!_12BomberInit) {
    _12BomberInit = true;
    if (playerCurrent->hand.empty()) return;
    Raise(EventId::_12BOMBER);
    Push(Phase::_12BOMBER);
    return;
  }
  std::optional<CardList> cards = getCards(*playerCurrent, _12BomberNum, GetCardsType::_12BOMBER);
  if (!cards) {
    Push(Phase::_12BOMBER);
    return;
  }
  // An answer that names nothing ends the phase without an event.
  if (cards->empty()) return;

  // Seats from the current player round in turn order (backward while reversed).
  const int n = static_cast<int>(players.size());
  // With 4 seats, start 1 gives 1, 2, 3, 0, and backward 1, 0, 3, 2; adding n keeps the remainder
  // from going negative.
  const int start = PlayerIndex(playerCurrent);
  const bool backward = HasStatus(FieldStatus::REVERSE);
  std::vector<DfPlayer*> order;
  for (int k = 0; k < n; ++k)
    order.push_back(players[backward ? (start + n - k) % n : (start + k) % n].get());

  std::vector<DfCard::Number> numbers;
  for (const DfCard* card : *cards) numbers.push_back(card->number);
  auto named = [&](const DfCard* card) {
    return std::find(numbers.begin(), numbers.end(), card->number) != numbers.end();
  };
  BomberTable dic;
  for (DfPlayer* seat : order) {
    if (!seat->isAlive()) continue;
    CardList removed;
    // Matches are collected first, since removing them here would change the hand being walked.
    for (const DfCard* card : seat->hand) {
      if (named(card)) removed.push_back(card);
    }
    if (removed.empty()) continue;
    seat->RemoveHand(removed);
    RemoveCards(removed, true);
    dic.emplace_back(seat, std::move(removed));
  }
  if (listener != nullptr) listener->OnBomber(numbers, dic);

  // Finishing waits until every hand has been stripped and reported, so ranks follow turn order.
  // isAlive is asked again because an earlier actionFinish in this loop may already have finished
  // the seat.
  for (DfPlayer* seat : order) {
    if (!seat->isAlive() || !seat->hand.empty()) continue;
    // The seat that named the numbers is forbidden to finish under any setting but OFF; the others
    // only under HARD.
    const bool kinshiAgari =
        seat == playerCurrent
            ? rule.kinshi && (_12BomberKinshi || rule.kinshi12Bomber != DfRule::EnumKinsh::OFF)
            : rule.kinshi && rule.kinshi12Bomber == DfRule::EnumKinsh::HARD;
    actionFinish(seat, kinshiAgari);
  }
  if (isFinishRound()) return;
  if (playerCurrent->hand.empty() && rule.agariNagashi) Push(Phase::CLEAR_FIELD);
  if (playerNext != nullptr && !playerNext->isAlive()) playerNext = getPlayerNext(playerNext);
}

void DfGame::ProcessTenpen() {
  DfPlayer* top = PlayerOfRank(playersRankZenkai, Rank::DAIFUGO);
  DfPlayer* bottom = PlayerOfRank(playersRankZenkai, Rank::DAIHINMIN);
  if (top != nullptr && bottom != nullptr) {
    // Both hands are copied before either is emptied, as the swap needs the old contents of both.
    const CardList topHand = top->hand;
    const CardList bottomHand = bottom->hand;
    top->RemoveHand(topHand);
    bottom->RemoveHand(bottomHand);
    top->AddHand(bottomHand);
    bottom->AddHand(topHand);
  }
  Raise(EventId::TENPEN);
}

}  // namespace daifugo
