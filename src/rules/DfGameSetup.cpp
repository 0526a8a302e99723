// Game and round set-up: ranks, seat shuffles, blind cards, the shuffle, the deal and the
// choice of the first player. Every random draw of a round happens here, in a fixed order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Rank = DfGame::Rank;

int Num(DfCard::Number number) {
  return static_cast<int>(number);
}

// Position of a card in a new pack: spade, club, heart, diamond, each A, 2, 3 ... K, then jokers.
int NewPackOrder(const DfCard* card) {
  if (card->isJK()) return 52 + card->id;
  const int number = Num(card->number);
  const int face =
      number >= Num(DfCard::Number::_01) ? number - Num(DfCard::Number::_01) + 1 : number + 2;
  return static_cast<int>(card->suit) * 13 + (face - 1);
}

// Past the last new-pack position (the second joker's).
constexpr size_t kNewPackPositions = 52 + DfCard::kCount;

// The most seats the deal hands out by card sets; more are dealt card by card.
constexpr size_t kDealSeats = 8;

void SortById(DfGame::CardList& cards) {
  // A list without repeats is read off its set of ids, already in order.
  uint64_t set = 0;
  bool repeats = false;
  for (const DfCard* card : cards) {
    repeats = repeats || (set & card->Bit()) != 0;
    set |= card->Bit();
  }
  if (repeats) {
    std::sort(cards.begin(), cards.end(), DfCard::CompareById);
    return;
  }
  DfCard::WriteSet(set, cards.data());
}

// The storage of the earlier list, emptied: a new game starts with empty lists.
template <typename T>
void TakeEmptied(std::vector<T>& list, std::vector<T>& earlier) {
  list = std::move(earlier);
  list.clear();
  earlier = std::vector<T>();
}

}  // namespace

void DfGame::TakeStorageOf(DfGame& earlier) {
  for (auto& seat : earlier.players) spareSeats_.push_back(std::move(seat));
  earlier.players.clear();
  resumeManager.TakeWriterOf(earlier.resumeManager);
  // The lists a round fills, so a new game grows none of them again.
  TakeEmptied(cardsAll, earlier.cardsAll);
  TakeEmptied(cardsBlind, earlier.cardsBlind);
  TakeEmptied(cardsRemoveVisible, earlier.cardsRemoveVisible);
  TakeEmptied(cardsRemoveHistory, earlier.cardsRemoveHistory);
  TakeEmptied(field, earlier.field);
  TakeEmptied(playersPass, earlier.playersPass);
  TakeEmptied(phaseStack, earlier.phaseStack);
  TakeEmptied(shuffleWork_, earlier.shuffleWork_);
}

std::unique_ptr<DfPlayer> DfGame::TakeSeat(int seatId) {
  if (spareSeats_.empty()) return std::make_unique<DfPlayer>(seatId);
  std::unique_ptr<DfPlayer> seat = std::move(spareSeats_.back());
  spareSeats_.pop_back();
  seat->Reseat(seatId);
  return seat;
}

void DfGame::CreateRanks() {
  switch (rule.playerNum) {
    case 2:
      ranks = {Rank::DAIFUGO, Rank::DAIHINMIN};
      break;
    case 3:
      ranks = {Rank::DAIFUGO, Rank::HEIMIN, Rank::DAIHINMIN};
      break;
    case 4:
      ranks = {Rank::DAIFUGO, Rank::FUGO, Rank::HINMIN, Rank::DAIHINMIN};
      break;
    case 5:
      ranks = {Rank::DAIFUGO, Rank::FUGO, Rank::HEIMIN, Rank::HINMIN, Rank::DAIHINMIN};
      break;
    default:
      throw std::out_of_range("playerNum=" + std::to_string(rule.playerNum));
  }
  ranksReverse.assign(ranks.rbegin(), ranks.rend());
}

void DfGame::ShuffleSeats() {
  const int n = static_cast<int>(players.size());
  for (int i = 0; i < n; ++i) {
    const int j = random->Next(n);
    if (j != i) std::swap(players[i], players[j]);
  }
}

void DfGame::initRound() {
  ++roundCount;
  cardsAll.clear();
  DfCard::addAll(cardsAll, rule.JkNum());
  for (auto& player : players) player->init(rule);

  playersRankZenkai.clear();
  if (roundCount >= 2) playersRankZenkai = playersRank;
  playersRank.clear();
  for (auto& player : players) player->rank = Rank::NONE;

  if (roundCount >= 2 && players.size() >= 3 && rule.sekiGae != DfRule::EnumSekiGae::OFF) {
    if (rule.sekiGae == DfRule::EnumSekiGae::F2H) {
      ReorderSeats(ranks);
    } else if (rule.sekiGae == DfRule::EnumSekiGae::H2F) {
      ReorderSeats(ranksReverse);
    } else if (rule.sekiGae == DfRule::EnumSekiGae::Random) {
      ShuffleSeats();
    }
    if (listener != nullptr) listener->OnSekigae();
  }

  DrawBlindCards();
  ShuffleCardsAll();
  Deal();

  if (listener != nullptr) listener->OnDeal();
  // The listener may have rewritten the hands.
  for (auto& player : players) player->SortHand();

  SortById(cardsAll);
  cardsRemoveHistory.clear();
  cardsRemoveVisible.clear();
  RemoveCards(cardsBlind, false);

  playerLastMeld = nullptr;
  Push(Phase::START_ROUND);
  if (roundCount >= 2) {
    if (CheckTenpen()) {
      Push(Phase::TENPEN);
    } else if (rule.swapType != DfRule::EnumSwapType::OFF) {
      Push(Phase::START_SWAP);
    }
  }
  fieldStatus.clear();
  Raise(EventId::INIT_ROUND);
}

void DfGame::ReorderSeats(const std::vector<Rank>& order) {
  std::vector<std::unique_ptr<DfPlayer>> seated;
  for (Rank rank : order) {
    DfPlayer* holder = PlayerOfRank(playersRankZenkai, rank);
    for (auto& slot : players) {
      if (slot && slot.get() == holder) seated.push_back(std::move(slot));
    }
  }
  // A seat without a previous rank (a game started at a later round) keeps its relative order.
  for (auto& slot : players) {
    if (slot) seated.push_back(std::move(slot));
  }
  players = std::move(seated);
}

void DfGame::DrawBlindCards() {
  cardsBlind.clear();
  if (rule.blindCard == DfRule::EnumBlindCard::OFF) return;
  const int s = static_cast<int>(cardsAll.size());
  const int n = static_cast<int>(players.size());
  const int surplus = s - 13 * n;
  const int b = (rule.blindCard == DfRule::EnumBlindCard::ON_13 && surplus >= 1) ? surplus : s % n;

  const DfCard* startCard = rule.GetStartCard();
  CardList aside;
  std::erase_if(cardsAll, [&](const DfCard* card) {
    const bool keep = card->isJK() || card == startCard;
    if (keep) aside.push_back(card);
    return keep;
  });
  while (static_cast<int>(cardsBlind.size()) < b && !cardsAll.empty()) {
    const int k = random->Next(static_cast<int>(cardsAll.size()));
    cardsBlind.push_back(cardsAll[k]);
    cardsAll.erase(cardsAll.begin() + k);
  }
  cardsAll.insert(cardsAll.end(), aside.begin(), aside.end());
}

void DfGame::ShuffleCardsAll() {
  auto shuffleGroups = [this](std::initializer_list<int> lowerBounds) {
    // Groups from the strongest down; each keeps the deck's order before its own shuffle.
    std::vector<CardList> groups(lowerBounds.size());
    for (const DfCard* card : cardsAll) {
      size_t g = 0;
      for (int bound : lowerBounds) {
        if (Num(card->number) >= bound) break;
        ++g;
      }
      groups[std::min(g, groups.size() - 1)].push_back(card);
    }
    cardsAll.clear();
    for (CardList& group : groups) {
      RandomShuffle(group);
      cardsAll.insert(cardsAll.end(), group.begin(), group.end());
    }
  };
  switch (rule.shuffle) {
    case DfRule::EnumShuffle::Reality:
      RealityShuffle();
      break;
    case DfRule::EnumShuffle::Random:
      RandomShuffle(cardsAll);
      break;
    case DfRule::EnumShuffle::Separate2:
      shuffleGroups({Num(DfCard::Number::_10), 0});
      break;
    case DfRule::EnumShuffle::Separate3:
      shuffleGroups({Num(DfCard::Number::_12), Num(DfCard::Number::_07), 0});
      break;
    default:
      throw std::out_of_range("shuffle=" + std::to_string(static_cast<int>(rule.shuffle)));
  }
}

void DfGame::RandomShuffle(CardList& cards) {
  const int n = static_cast<int>(cards.size());
  for (int i = 0; i < n; ++i) {
    const int j = random->Next(n);
    if (j != i) std::swap(cards[i], cards[j]);
  }
}

void DfGame::RealityShuffle() {
  if (!cardsRemoveHistory.empty()) {
    // Each card of the history still in the deck goes to the bottom in turn: the deck's other
    // cards keep their order, and the moved ones end in the order of their last move.
    uint64_t inDeck = 0;
    for (const DfCard* card : cardsAll) inDeck |= card->Bit();
    std::array<const DfCard*, DfCard::kCount> moved{};
    size_t movedCount = 0;
    uint64_t movedSet = 0;
    for (auto it = cardsRemoveHistory.rbegin(); it != cardsRemoveHistory.rend(); ++it) {
      const uint64_t bit = (*it)->Bit();
      if ((inDeck & bit) == 0 || (movedSet & bit) != 0) continue;
      movedSet |= bit;
      moved[movedCount++] = *it;
    }
    std::erase_if(cardsAll, [&](const DfCard* card) { return (movedSet & card->Bit()) != 0; });
    cardsAll.insert(cardsAll.end(), std::make_reverse_iterator(moved.begin() + movedCount),
                    std::make_reverse_iterator(moved.begin()));
    OverhandPass();
    return;
  }
  SortNewPack();
  OverhandPass();
  OverhandPass();
}

void DfGame::SortNewPack() {
  // A stable counting sort by new-pack position: the positions are small numbers, and cards
  // of one position (only a repeated card) keep their order, as in a stable sort.
  std::array<size_t, kNewPackPositions + 1> starts{};
  for (const DfCard* card : cardsAll) ++starts[static_cast<size_t>(NewPackOrder(card)) + 1];
  for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  shuffleWork_.resize(cardsAll.size());
  for (const DfCard* card : cardsAll)
    shuffleWork_[starts[static_cast<size_t>(NewPackOrder(card))]++] = card;
  cardsAll.swap(shuffleWork_);
}

void DfGame::OverhandPass() {
  // Packets come off the top and land on the new pile, so the last packet taken ends on top:
  // the packets fill the pile from its bottom end up.
  const size_t count = cardsAll.size();
  shuffleWork_.resize(count);
  size_t taken = 0;
  size_t bottom = count;
  while (taken < count) {
    const size_t size = std::min<size_t>(random->Next(5) + 1, count - taken);
    bottom -= size;
    std::copy_n(cardsAll.begin() + static_cast<std::ptrdiff_t>(taken), size,
                shuffleWork_.begin() + static_cast<std::ptrdiff_t>(bottom));
    taken += size;
  }
  cardsAll.swap(shuffleWork_);
}

void DfGame::Deal() {
  const int n = static_cast<int>(players.size());
  DfPlayer* previousBottom = PlayerOfRank(playersRankZenkai, Rank::DAIHINMIN);
  const int dealer =
      (roundCount >= 2 && previousBottom != nullptr) ? PlayerIndex(previousBottom) : 0;
  // Card k goes to seat (dealer + 1 + k) % n, stepped around the table instead of divided.
  const size_t first = static_cast<size_t>((dealer + 1) % n);
  // Each seat's cards as a set: a hand sorted by id is then read off its set. A pack with a
  // card twice, or a seat that already holds cards, is dealt card by card and sorted.
  std::array<uint64_t, kDealSeats> sets{};
  uint64_t dealt = 0;
  bool bySet = players.size() <= sets.size();
  for (const auto& player : players) bySet = bySet && player->hand.empty();
  size_t seat = first;
  for (const DfCard* card : cardsAll) {
    if (!bySet) break;
    bySet = (dealt & card->Bit()) == 0;
    dealt |= card->Bit();
    sets[seat] |= card->Bit();
    if (++seat == static_cast<size_t>(n)) seat = 0;
  }
  if (bySet) {
    for (size_t i = 0; i < players.size(); ++i) players[i]->AddHandSet(sets[i]);
    return;
  }
  seat = first;
  for (const DfCard* card : cardsAll) {
    players[seat]->AddHandNotSort(card);
    if (++seat == static_cast<size_t>(n)) seat = 0;
  }
  for (auto& player : players) player->SortHand();
}

bool DfGame::CheckTenpen() const {
  if (!rule.tenpen) return false;
  const DfPlayer* bottom = PlayerOfRank(playersRankZenkai, Rank::DAIHINMIN);
  if (bottom == nullptr) return false;
  return std::all_of(bottom->hand.begin(), bottom->hand.end(), [](const DfCard* card) {
    return Num(card->number) < Num(DfCard::Number::_11);
  });
}

void DfGame::SetStartPlayer() {
  playerNext = nullptr;
  if (rule.startType == DfRule::EnumStartType::DAIHINMIN) {
    DfPlayer* bottom = PlayerOfRank(playersRankZenkai, Rank::DAIHINMIN);
    if (roundCount >= 2 && bottom != nullptr) {
      playerCurrent = bottom;
    } else {
      playerCurrent = players[random->Next(static_cast<int>(players.size()))].get();
    }
    return;
  }
  const DfCard* startCard = rule.GetStartCard();
  for (auto& player : players) {
    if (player->HasHand(startCard)) {
      playerCurrent = player.get();
      return;
    }
  }
  // Only a listener that rewrote the deal can lose the start card; the first seat leads then.
  playerCurrent = players.front().get();
}

}  // namespace daifugo
