#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rules/DfCard.h"
#include "rules/DfGameRank.h"
#include "rules/DfMeld.h"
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
  std::vector<const DfMeld*> meldsHand;
  // Pool of melds owned by the seat, in blocks of kMeldBlock that never move, so every
  // handed-out meld keeps its address and the melds of one walk lie side by side.
  static constexpr size_t kMeldBlock = 64;
  std::vector<std::unique_ptr<DfMeld[]>> meldsCache;
  int meldsCacheIndex = 0;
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
  void ClearCache();
  // The seat's own list, regenerated when the hand changed; copy it before filtering.
  const std::vector<const DfMeld*>& GetMelds();

  bool isAlive() const { return rank == DfGameRank::NONE; }
  int HandCount() const { return static_cast<int>(hand.size()); }
  bool HasHand(const DfCard* card) const;

  void AddHand(const DfCard* card);
  void AddHand(std::span<const DfCard* const> cards);
  void AddHandNotSort(const DfCard* card);
  void RemoveHand(const DfCard* card);
  void RemoveHand(std::span<const DfCard* const> cards);
  void RemoveHand(const std::function<bool(const DfCard*)>& predicate);
  void SortHand();

  std::string ToJsonObj() const;

 private:
  // Per number (BOTTOM to JK), where the walks of updateMeldsHand may start looking for it.
  std::array<size_t, 16> numberStart_{};
  // Per suit, the numbers of the hand's real cards (bit = number), for the sequence walks.
  std::array<uint32_t, 5> suitNumbers_{};

  // Inline: generation takes one pooled meld per meld it makes.
  DfMeld* CreateMeld() {
    const auto index = static_cast<size_t>(meldsCacheIndex);
    if (index / kMeldBlock < meldsCache.size()) {
      ++meldsCacheIndex;
      return &meldsCache[index / kMeldBlock][index % kMeldBlock];
    }
    return AddPooledMeld();
  }
  DfMeld* AddPooledMeld();
  DfMeld* Grow(const DfMeld& src, const DfCard* card, DfMeld::Type type);
  void Emit(const DfMeld* meld) { meldsHand.push_back(meld); }
  void updateMeldsHand();
  void IndexNumbers();
  void IndexSuits();
  size_t FirstOfNumber(int number) const { return numberStart_[static_cast<size_t>(number)]; }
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
