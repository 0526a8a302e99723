// Finishing a seat: ranks, forbidden finishes, gekokujyou and miyako-ochi, and the record of
// cards that left play.
#include <cstring>
#include <stdexcept>

#include "rules/DfGame.h"

namespace daifugo {

void DfGame::RemoveCards(std::span<const DfCard* const> cards, bool visible) {
  // Newest first: the history moves up by the few cards of one meld in one block copy, and
  // they go in front (a range insert at the front costs three block copies).
  const size_t count = cards.size();
  if (count == 0) return;
  const size_t held = cardsRemoveHistory.size();
  cardsRemoveHistory.resize(held + count);
  const DfCard** history = cardsRemoveHistory.data();
  if (held > 0) std::memmove(history + count, history, held * sizeof(const DfCard*));
  for (size_t i = 0; i < count; ++i) history[i] = cards[i];
  if (visible) {
    for (const DfCard* card : cards) cardsRemoveVisible.push_back(card);
  }
}

void DfGame::SetRank(DfPlayer* player, bool kinshiAgari) {
  const std::vector<Rank>& order = kinshiAgari ? ranksReverse : ranks;
  bool given = false;
  for (Rank rank : order) {
    if (PlayerOfRank(playersRank, rank) != nullptr) continue;
    playersRank.emplace_back(rank, player);
    given = true;
    break;
  }
  if (!given) throw std::logic_error("no free rank: id=" + std::to_string(player->id));
  for (auto& [rank, holder] : playersRank) holder->rank = rank;
}

void DfGame::finishPlayer(DfPlayer* player, bool kinshiAgari) {
  SetRank(player, kinshiAgari);
  if (!player->hand.empty()) {
    const CardList rest = player->hand;
    RemoveCards(rest, true);
    player->RemoveHand(rest);
  }
  if (listener != nullptr) listener->onFinish(*player);
}

void DfGame::actionFinish(DfPlayer* player, bool kinshiAgari) {
  if (kinshiAgari) Raise(EventId::KINSHI_AGARI);
  finishPlayer(player, kinshiAgari);
  if (roundCount >= 2 && player->rank == Rank::DAIFUGO) {
    if (rule.gekokujyou && getRankZenkai(player) == Rank::DAIHINMIN) {
      Raise(EventId::GEKOKUJYOU);
      for (Rank rank : ranksReverse) {
        if (rank == Rank::DAIHINMIN) continue;
        DfPlayer* holder = PlayerOfRank(playersRankZenkai, rank);
        if (holder != nullptr && holder->isAlive()) finishPlayer(holder, false);
      }
    } else if (rule.miyakoOti) {
      DfPlayer* top = PlayerOfRank(playersRankZenkai, Rank::DAIFUGO);
      if (top != nullptr && top->isAlive()) {
        Raise(EventId::MIYAKOOTI);
        finishPlayer(top, true);
      }
    }
  }
  DfPlayer* last = nullptr;
  int alive = 0;
  for (auto& seat : players) {
    if (!seat->isAlive()) continue;
    ++alive;
    last = seat.get();
  }
  if (alive == 1) finishPlayer(last, false);
}

}  // namespace daifugo
