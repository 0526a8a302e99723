#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "rules/DfCard.h"
#include "rules/DfGameRank.h"
#include "rules/DfMeld.h"
#include "rules/DfMeldCards.h"
#include "rules/DfRule.h"

namespace daifugo {

// One seat inside the rules engine: its id, hand, finishing rank and the ordered list of every
// meld its hand can lay. The generation order is part of the contract (consumers take the first
// or the earlier of equally good melds), so updateMeldsHand follows a fixed walk of the hand.
class DfPlayer {
 public:
  explicit DfPlayer(int id);
  DfPlayer(const DfPlayer&) = delete;
  DfPlayer& operator=(const DfPlayer&) = delete;

  int id;
  std::vector<const DfCard*> hand;  // sorted by card id except during the deal
  DfGameRank rank = DfGameRank::NONE;
  int kaidanCount = 0;  // minimum sequence length; 0 when sequences are off
  bool emperor = false;
  std::vector<const DfCard*> handJks;
  // Melds of the pool below; a hand without repeats lists shared, never-changing singles.
  std::vector<const DfMeld*> meldsHand;
  // Pool of melds owned by the seat, in blocks of kMeldBlock that never move, so every
  // handed-out meld keeps its address and the melds of one walk lie side by side.
  static constexpr size_t kMeldBlock = 64;
  std::vector<std::unique_ptr<DfMeld[]>> meldsCache;
  bool isChangeHand = false;
  // The list was generated from a hand sorted by id (not during the deal), so removing cards
  // may filter it instead of generating it again.
  bool meldsFromSortedHand = false;
  // Changes whenever meldsHand does (or may have), so a consumer can keep records per meld
  // across decisions and know when they are stale.
  uint64_t meldsVersion = 0;
  // Changes only when the list is made anew (a walk of the hand, or init); between two
  // changes every list is the earlier one with some melds left out, in the same order.
  uint64_t meldsWalk = 0;

  void init(const DfRule& rule);
  // This seat as a new one with that id, for a new game; it keeps the storage of its hand,
  // lists and meld pool, and its list counters go on counting, so no record of a list of the
  // earlier game can pass for current.
  void Reseat(int seatId);
  void ClearCache();
  // How many pooled melds the lists made since the last ClearCache took.
  size_t MeldsTaken() const;
  // The seat's own list, regenerated when the hand changed; copy it before filtering.
  // Inline: every decision and every answer check asks for it, and it is nearly always current.
  const std::vector<const DfMeld*>& GetMelds() {
    if (isChangeHand) {
      updateMeldsHand();
      isChangeHand = false;
    }
    return meldsHand;
  }

  // A single is its card alone, so the walk of a hand without repeats lists one shared,
  // never-changing meld per card instead of writing one into the pool. Index = card id.
  static const DfMeld* SharedSingles();

  bool isAlive() const { return rank == DfGameRank::NONE; }
  int HandCount() const { return static_cast<int>(hand.size()); }
  bool HasHand(const DfCard* card) const;

  void AddHand(const DfCard* card);
  void AddHand(std::span<const DfCard* const> cards);
  // Inline: the deal adds every card of the pack this way.
  void AddHandNotSort(const DfCard* card) {
    hand.push_back(card);
    isChangeHand = true;
  }
  // Adds the cards of a set (bit = card id) in id order: to an empty hand, a sorted one.
  void AddHandSet(uint64_t cards);
  void RemoveHand(const DfCard* card);
  void RemoveHand(std::span<const DfCard* const> cards);
  // A laid meld's cards: their set is at hand already.
  void RemoveHand(const DfMeldCards& cards) { RemoveHandSet(cards.mask()); }
  void RemoveHand(const std::function<bool(const DfCard*)>& predicate);
  void SortHand();

  std::string ToJsonObj() const;

 private:
  // Per number (BOTTOM to JK), where the walks of updateMeldsHand may start looking for it.
  std::array<size_t, 16> numberStart_{};
  // Per suit, the numbers of the hand's real cards (bit = number), for the sequence walks.
  std::array<uint32_t, 5> suitNumbers_{};

  // Inline: generation takes one pooled meld per meld it makes, the next one of the block in
  // use; only the first meld of a block goes out of line.
  DfMeld* CreateMeld() {
    if (meldsNext_ != meldsEnd_) return meldsNext_++;
    return AddPooledMeld();
  }
  // Moves on to the next block (made when the pool has none left) and takes its first meld.
  DfMeld* AddPooledMeld();
  // The next meld to take and the end of its block, meldsCache[meldsBlock_]; both null until
  // a list takes its first meld after ClearCache.
  DfMeld* meldsNext_ = nullptr;
  DfMeld* meldsEnd_ = nullptr;
  size_t meldsBlock_ = 0;
  DfMeld* Grow(const DfMeld& src, const DfCard* card, DfMeld::Type type);
  void Emit(const DfMeld* meld) { meldsHand.push_back(meld); }
  void updateMeldsHand();

  // The meld a walk of a hand without repeated cards is building: its cards as a set (their
  // by-id order is the meld's order) and its joker map in the order of its entries. The walk
  // adds a card, goes deeper, and takes it back, so it copies no meld on the way; only the
  // melds it lists are written into the pool.
  struct Draft {
    uint64_t mask = 0;
    int size = 0;
    std::array<std::pair<const DfCard*, const DfCard*>, 2> map{};
    int mapSize = 0;
    void Add(uint64_t bit) {
      mask |= bit;
      ++size;
    }
    // A joker (bit) standing for the card `stands`.
    void AddJoker(uint64_t bit, const DfCard* stands) {
      Add(bit);
      map[static_cast<size_t>(mapSize++)] = {
          DfCard::cache[static_cast<size_t>(std::countr_zero(bit))], stands};
    }
    void TakeBack(uint64_t bit) {
      mask &= ~bit;
      --size;
    }
    void TakeBackJoker(uint64_t bit) {
      --mapSize;
      TakeBack(bit);
    }
  };
  void WalkUniqueHand();
  // Inline: every meld but the singles that a walk lists goes through here.
  void EmitDraft(const Draft& draft, DfMeld::Type type, bool emperorMap = false) {
    DfMeld* meld = CreateMeld();
    meld->type = type;
    meld->cards.AssignSet(draft.mask, static_cast<size_t>(draft.size));
    if (draft.mapSize == 0) {
      if (meld->jkMap) meld->jkMap.reset();
    } else {
      if (!meld->jkMap) meld->jkMap.emplace();
      meld->jkMap->assign(draft.map.begin(), draft.map.begin() + draft.mapSize);
    }
    if (emperorMap) SetJkMapEmperor(*meld);
    Emit(meld);
  }
  int FreeJokers(const Draft& draft) const;
  bool HasFreeJoker(const Draft& draft) const { return (handJokers_ & ~draft.mask) != 0; }
  void DraftPairs(Draft& draft, uint64_t candidates);
  void DraftRun(const Draft& draft, DfCard::Suit suit, int base, int run);
  void DraftSequence(Draft& draft, DfCard::Suit suit, int base, int min);
  // The card a joker added below a draft whose highest number is `top` stands for; null for
  // a hand without jokers or below the lowest number.
  const DfCard* JokerBelow(const Draft& draft, DfCard::Suit suit, int top) const;
  void DraftSequenceJk(Draft& draft, DfCard::Suit suit, int top, int min);
  void DraftEmperor(Draft& draft, DfCard::Suit suit, int base, uint32_t suitsTaken);
  void DraftEmperorJk(Draft& draft, DfCard::Suit suit, int top);
  // The hand's cards as a set, and its jokers, while a walk of a hand without repeats runs.
  uint64_t handMask_ = 0;
  uint64_t handJokers_ = 0;

  // The walk of any other hand (unsorted, or a card twice), meld by meld.
  void WalkAnyHand();
  void IndexNumbers();
  size_t FirstOfNumber(int number) const { return numberStart_[static_cast<size_t>(number)]; }
  // Removes the cards of a set (bit = card id).
  void RemoveHandSet(uint64_t removed);
  void DropMeldsHolding(uint64_t removed);
  void addMeldPair(const DfMeld& m, DfCard::Number number, size_t start);
  bool SequenceMayReach(size_t size, int top, int freeJokers, DfCard::Suit suit, int min) const;
  int FreeJokers(const DfMeld& m) const;
  void addMeldSequence(const DfMeld& m, DfCard::Suit suit, size_t start, int min);
  void addMeldSequenceJk(const DfMeld& m, DfCard::Suit suit, int min);
  void addMeldEmperor(const DfMeld& m, DfCard::Suit suit, size_t start);
  void addMeldEmperorJk(const DfMeld& m, DfCard::Suit suit);
  static void SetJkMapEmperor(DfMeld& meld);
};

}  // namespace daifugo
