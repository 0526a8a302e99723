#include "rules/DfPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <sstream>

namespace daifugo {
namespace {

constexpr int kTopNumber = static_cast<int>(DfCard::Number::_02);
constexpr int kBottomNumber = static_cast<int>(DfCard::Number::_03);

int Num(DfCard::Number number) {
  return static_cast<int>(number);
}

// The card of a suit (spade to diamond) and number (3 to 2), found by its id: ids run by
// number, then suit.
const DfCard* RealCard(DfCard::Suit suit, int number) {
  return DfCard::cache[static_cast<size_t>((number - kBottomNumber) * 4 + static_cast<int>(suit))];
}

// The number and suit of a card that is no joker, off its id: the inverse of RealCard.
int NumberOfId(int id) {
  return (id >> 2) + kBottomNumber;
}
DfCard::Suit SuitOfId(int id) {
  return static_cast<DfCard::Suit>(id & 3);
}

bool Holds(const DfMeld& meld, const DfCard* card) {
  return meld.cards.Holds(card);
}

uint64_t MeldMask(const DfMeld& meld) {
  return meld.cards.mask();
}

}  // namespace

const DfMeld* DfPlayer::SharedSingles() {
  static const std::array<DfMeld, DfCard::kCount> singles = [] {
    std::array<DfMeld, DfCard::kCount> melds;
    for (size_t id = 0; id < melds.size(); ++id) melds[id].cards.push_back(DfCard::cache[id]);
    return melds;
  }();
  return singles.data();
}

DfPlayer::DfPlayer(int seatId) : id(seatId) {}

void DfPlayer::init(const DfRule& rule) {
  kaidanCount = rule.KaidanCount();
  emperor = rule.emperor;
  hand.clear();
  handJks.clear();
  meldsHand.clear();
  ++meldsVersion;
  ++meldsWalk;
  ClearCache();
}

void DfPlayer::Reseat(int seatId) {
  id = seatId;
  hand.clear();
  rank = DfGameRank::NONE;
  kaidanCount = 0;
  emperor = false;
  handJks.clear();
  meldsHand.clear();
  ClearCache();
  isChangeHand = false;
  meldsFromSortedHand = false;
  ++meldsVersion;
  ++meldsWalk;
  numberStart_ = {};
  suitNumbers_ = {};
  handMask_ = 0;
  handJokers_ = 0;
}

void DfPlayer::ClearCache() {
  // Generation writes the cards, map and type of every pooled meld it takes, so the melds
  // handed out before are left as they are until they are taken again.
  meldsNext_ = nullptr;
  meldsEnd_ = nullptr;
  meldsBlock_ = 0;
}

size_t DfPlayer::MeldsTaken() const {
  if (meldsNext_ == nullptr) return 0;
  return meldsBlock_ * kMeldBlock + static_cast<size_t>(meldsNext_ - meldsCache[meldsBlock_].get());
}

bool DfPlayer::HasHand(const DfCard* card) const {
  return std::find(hand.begin(), hand.end(), card) != hand.end();
}

void DfPlayer::AddHand(const DfCard* card) {
  hand.push_back(card);
  SortHand();
  isChangeHand = true;
}

void DfPlayer::AddHand(std::span<const DfCard* const> cards) {
  hand.insert(hand.end(), cards.begin(), cards.end());
  SortHand();
  isChangeHand = true;
}

void DfPlayer::AddHandSet(uint64_t cards) {
  const size_t at = hand.size();
  hand.resize(at + static_cast<size_t>(std::popcount(cards)));
  DfCard::WriteSet(cards, hand.data() + at);
  isChangeHand = true;
}

void DfPlayer::RemoveHand(const DfCard* card) {
  auto it = std::find(hand.begin(), hand.end(), card);
  if (it != hand.end()) hand.erase(it);
  DropMeldsHolding(card->Bit());
}

void DfPlayer::RemoveHand(std::span<const DfCard* const> cards) {
  uint64_t removed = 0;
  for (const DfCard* card : cards) removed |= card->Bit();
  RemoveHandSet(removed);
}

void DfPlayer::RemoveHandSet(uint64_t removed) {
  std::erase_if(hand, [&](const DfCard* c) { return (c->Bit() & removed) != 0; });
  DropMeldsHolding(removed);
}

void DfPlayer::DropMeldsHolding(uint64_t removed) {
  // Every meld the walk of the smaller hand reaches was reached before, in the same order
  // (cards are only ever added to a meld), and a meld is lost exactly when it holds a removed
  // card. So a list that is current and came from a sorted hand is filtered, which gives the
  // same list (even the same meld objects) as a new walk, for far less work.
  if (isChangeHand || !meldsFromSortedHand) {
    isChangeHand = true;
    return;
  }
  ++meldsVersion;
  std::erase_if(meldsHand, [&](const DfMeld* meld) { return (MeldMask(*meld) & removed) != 0; });
  std::erase_if(handJks, [&](const DfCard* c) { return (c->Bit() & removed) != 0; });
}

void DfPlayer::RemoveHand(const std::function<bool(const DfCard*)>& predicate) {
  std::erase_if(hand, predicate);
  isChangeHand = true;
}

void DfPlayer::SortHand() {
  // Insertion sort: a hand is short and mostly sorted (a few cards added to a sorted hand).
  // Ids are unique per card object, so this is the order of any sort by id. A card not below
  // the highest id before it stays where it is, which is one comparison for most cards.
  int highest = -1;
  for (size_t i = 0; i < hand.size(); ++i) {
    const DfCard* card = hand[i];
    if (card->id >= highest) {
      highest = card->id;
      continue;
    }
    size_t j = i;
    for (; j > 0 && hand[j - 1]->id > card->id; --j) hand[j] = hand[j - 1];
    hand[j] = card;
  }
}

std::string DfPlayer::ToJsonObj() const {
  std::ostringstream out;
  out << "{\"id\":" << id << ",\"hand\":\"" << DfCard::ArrayToString(hand) << "\",\"rank\":\""
      << RankName(rank) << "\",\"kaidanCount\":" << kaidanCount
      << ",\"emperor\":" << (emperor ? "true" : "false") << "}";
  return out.str();
}

DfMeld* DfPlayer::AddPooledMeld() {
  const size_t block = meldsNext_ == nullptr ? 0 : meldsBlock_ + 1;
  if (block == meldsCache.size()) {
    // Default-initialised: each meld is built by its constructor, with no zeroing of the block
    // first.
    meldsCache.push_back(std::make_unique_for_overwrite<DfMeld[]>(kMeldBlock));
  }
  meldsBlock_ = block;
  meldsNext_ = meldsCache[block].get();
  meldsEnd_ = meldsNext_ + kMeldBlock;
  return meldsNext_++;
}

DfMeld* DfPlayer::Grow(const DfMeld& src, const DfCard* card, DfMeld::Type type) {
  // A copy of src with the card added (the seat's CopyMeld and addCard in one), without a full
  // re-sort: the source is sorted, so the card goes in at its place. Assigning into a pooled meld
  // reuses its storage, so a regeneration allocates nothing once the pool has warmed up.
  DfMeld* meld = CreateMeld();
  meld->cards = src.cards;
  meld->cards.InsertSorted(card);
  meld->jkMap = src.jkMap;
  meld->type = type;
  return meld;
}

void DfPlayer::updateMeldsHand() {
  meldsHand.clear();
  ++meldsVersion;
  ++meldsWalk;
  handJks.clear();
  suitNumbers_.fill(0);
  // One pass for the order, the jokers, the set of cards and the numbers of every suit, all
  // read off the ids: they run by number, then suit, with the jokers last.
  bool sorted = true;
  bool ascending = true;  // sorted, and no card twice
  uint64_t handMask = 0;
  int previous = -1;
  for (const DfCard* card : hand) {
    const int id = card->id;
    sorted &= id >= previous;
    ascending &= id > previous;
    previous = id;
    handMask |= uint64_t{1} << id;
    if (id >= DfMeldCards::kFirstJokerId) {
      handJks.push_back(card);
      continue;
    }
    suitNumbers_[static_cast<size_t>(SuitOfId(id))] |= uint32_t{1} << NumberOfId(id);
  }
  meldsFromSortedHand = sorted;
  if (ascending) {
    handMask_ = handMask;
    handJokers_ = handMask & DfMeldCards::kJokerMask;
    WalkUniqueHand();
    return;
  }
  IndexNumbers();
  WalkAnyHand();
}

void DfPlayer::WalkAnyHand() {
  for (size_t p = 0; p < hand.size(); ++p) {
    const DfCard* c = hand[p];
    DfMeld* single = CreateMeld();
    single->cards.clear();
    single->cards.push_back(c);
    if (single->jkMap) single->jkMap.reset();
    single->type = DfMeld::Type::SINGLE;
    Emit(single);
    addMeldPair(*single, c->number, p + 1);
    if (kaidanCount >= 2 && !c->isJK()) {
      addMeldSequence(*single, c->suit, p + 1, kaidanCount);
      addMeldSequenceJk(*single, c->suit, kaidanCount);
      if (emperor) {
        addMeldEmperor(*single, c->suit, p + 1);
        addMeldEmperorJk(*single, c->suit);
      }
    }
  }
}

// The walk of a sorted hand without repeats lists the same melds in the same order as the
// walk of WalkAnyHand: the cards a step of that walk accepts, in hand order, are here a set
// of ids taken lowest first (the hand is in id order, so hand order is id order).
void DfPlayer::WalkUniqueHand() {
  const bool sequences = kaidanCount >= 2;
  const DfMeld* singles = SharedSingles();
  // One draft for the whole walk: every step gives back what it took, so each card finds it
  // with no joker mapped.
  Draft draft;
  for (uint64_t rest = handMask_; rest != 0; rest &= rest - 1) {
    const uint64_t bit = rest & (~rest + 1);
    const int id = std::countr_zero(rest);
    Emit(&singles[id]);
    draft.mask = bit;
    draft.size = 1;
    // Pairs take later cards of the number and the jokers. A number's cards have the four ids
    // from a multiple of 4; for a joker that block holds the other joker.
    const uint64_t later = rest & (rest - 1);
    DraftPairs(draft, later & ((uint64_t{0xF} << (id & ~3)) | DfMeldCards::kJokerMask));
    if (!sequences || id >= DfMeldCards::kFirstJokerId) continue;
    const int base = NumberOfId(id);
    const DfCard::Suit suit = SuitOfId(id);
    if (handJokers_ == 0) {
      // Without jokers a sequence only climbs its suit one number at a time.
      const int run = std::countr_one(suitNumbers_[static_cast<size_t>(suit)] >> base);
      if (run >= kaidanCount) DraftRun(draft, suit, base, run);
    } else if (SequenceMayReach(1, base, FreeJokers(draft), suit, kaidanCount)) {
      DraftSequence(draft, suit, base, kaidanCount);
      DraftSequenceJk(draft, suit, base, kaidanCount);
    }
    if (emperor) {
      DraftEmperor(draft, suit, base, 1u << static_cast<int>(suit));
      DraftEmperorJk(draft, suit, base);
    }
  }
}

int DfPlayer::FreeJokers(const Draft& draft) const {
  // The two joker bits counted by hand: a bit count is a library call on the baseline target.
  const uint64_t free = (handJokers_ & ~draft.mask) >> DfMeldCards::kFirstJokerId;
  return static_cast<int>((free & 1) + (free >> 1));
}

void DfPlayer::DraftRun(const Draft& draft, DfCard::Suit suit, int base, int run) {
  // The walk of a hand without jokers lists the run of the suit from base shortest first:
  // every length from the minimum up to the run's.
  Draft seq = draft;
  for (int next = base + 1; next < base + run; ++next) {
    seq.Add(RealCard(suit, next)->Bit());
    if (seq.size >= kaidanCount) EmitDraft(seq, DfMeld::Type::SEQ);
  }
}

void DfPlayer::DraftPairs(Draft& draft, uint64_t candidates) {
  for (uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
    const uint64_t bit = rest & (~rest + 1);
    draft.Add(bit);
    EmitDraft(draft, DfMeld::Type::PAIR);
    // No call for the last candidate: it has no later one to grow by.
    if (const uint64_t more = rest & (rest - 1); more != 0) DraftPairs(draft, more);
    draft.TakeBack(bit);
  }
}

void DfPlayer::DraftSequence(Draft& draft, DfCard::Suit suit, int base, int min) {
  // Upward from base: the card of the suit one number above, then each free joker for it.
  const int next = base + draft.size;
  if (next > kTopNumber) return;
  const DfCard* real = RealCard(suit, next);
  const uint64_t candidates = (handJokers_ & ~draft.mask) | (handMask_ & real->Bit());
  const int freeJokers = FreeJokers(draft);
  for (uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
    const uint64_t bit = rest & (~rest + 1);
    const bool joker = (bit & DfMeldCards::kJokerMask) != 0;
    if (!SequenceMayReach(static_cast<size_t>(draft.size) + 1, next, freeJokers - (joker ? 1 : 0),
                          suit, min)) {
      continue;
    }
    if (joker) {
      draft.AddJoker(bit, real);
    } else {
      draft.Add(bit);
    }
    if (draft.size >= min) EmitDraft(draft, DfMeld::Type::SEQ);
    // Calls only where they can find a card: a number above, a joker below.
    if (next < kTopNumber) DraftSequence(draft, suit, base, min);
    if (HasFreeJoker(draft)) DraftSequenceJk(draft, suit, next, min);
    if (joker) {
      draft.TakeBackJoker(bit);
    } else {
      draft.TakeBack(bit);
    }
  }
}

const DfCard* DfPlayer::JokerBelow(const Draft& draft, DfCard::Suit suit, int top) const {
  if (handJokers_ == 0) return nullptr;
  const int low = top - draft.size;
  return low < kBottomNumber ? nullptr : RealCard(suit, low);
}

void DfPlayer::DraftSequenceJk(Draft& draft, DfCard::Suit suit, int top, int min) {
  // Downward below the lowest number, by jokers only.
  const DfCard* stands = JokerBelow(draft, suit, top);
  if (stands == nullptr) return;
  for (uint64_t rest = handJokers_ & ~draft.mask; rest != 0; rest &= rest - 1) {
    const uint64_t bit = rest & (~rest + 1);
    const int size = draft.size + 1;
    if (size < min && size + FreeJokers(draft) - 1 < min) continue;
    draft.AddJoker(bit, stands);
    if (size >= min) EmitDraft(draft, DfMeld::Type::SEQ);
    if (HasFreeJoker(draft)) DraftSequenceJk(draft, suit, top, min);
    draft.TakeBackJoker(bit);
  }
}

void DfPlayer::DraftEmperor(Draft& draft, DfCard::Suit suit, int base, uint32_t suitsTaken) {
  // Upward from base: a card of the next number in a suit not yet in the meld, or a joker.
  const int next = base + draft.size;
  if (next > kTopNumber) return;
  const uint64_t freeSuits = ~uint64_t{suitsTaken} & 0xF;
  uint64_t candidates = handJokers_ & ~draft.mask;
  candidates |= handMask_ & (freeSuits << ((next - kBottomNumber) * 4));
  const DfCard* stands = RealCard(suit, next);
  for (uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
    const uint64_t bit = rest & (~rest + 1);
    const DfCard* card = DfCard::cache[static_cast<size_t>(std::countr_zero(bit))];
    const bool joker = card->isJK();
    if (joker) {
      draft.AddJoker(bit, stands);
    } else {
      draft.Add(bit);
    }
    if (draft.size == 4) {
      EmitDraft(draft, DfMeld::Type::SEQ, true);
    } else {
      DraftEmperor(draft, suit, base,
                   joker ? suitsTaken : suitsTaken | 1u << static_cast<int>(card->suit));
      DraftEmperorJk(draft, suit, next);
    }
    if (joker) {
      draft.TakeBackJoker(bit);
    } else {
      draft.TakeBack(bit);
    }
  }
}

void DfPlayer::DraftEmperorJk(Draft& draft, DfCard::Suit suit, int top) {
  const DfCard* stands = JokerBelow(draft, suit, top);
  if (stands == nullptr) return;
  for (uint64_t rest = handJokers_ & ~draft.mask; rest != 0; rest &= rest - 1) {
    const uint64_t bit = rest & (~rest + 1);
    draft.AddJoker(bit, stands);
    if (draft.size == 4) {
      EmitDraft(draft, DfMeld::Type::SEQ, true);
    } else {
      DraftEmperorJk(draft, suit, top);
    }
    draft.TakeBackJoker(bit);
  }
}

bool DfPlayer::SequenceMayReach(size_t size, int top, int freeJokers, DfCard::Suit suit,
                                int min) const {
  // A sequence grows by jokers (up or down) or, upwards, by real cards of its suit one number
  // after the other, a joker filling each gap. So its longest growth takes every joker and the
  // real cards above it up to the gap where the jokers run out: a meld that cannot reach the
  // minimum so makes, in its whole walk, only melds that are never listed.
  if (static_cast<int>(size) >= min) return true;
  const auto index = static_cast<size_t>(suit);
  if (index >= suitNumbers_.size() || top + 1 >= 32 || top + 1 < 0) return true;
  int reach = static_cast<int>(size) + std::max(freeJokers, 0);
  uint32_t above = suitNumbers_[index] >> (top + 1);
  for (int gaps = freeJokers;; --gaps) {
    const int run = std::countr_one(above);
    reach += run;
    above >>= run;  // a run ends below bit 32: the suit holds numbers up to 13 only
    if (gaps <= 0 || above == 0 || reach >= min) break;
    above >>= 1;
  }
  return reach >= min;
}

int DfPlayer::FreeJokers(const DfMeld& m) const {
  return static_cast<int>(handJks.size()) - std::popcount(m.cards.mask() & DfMeldCards::kJokerMask);
}

void DfPlayer::IndexNumbers() {
  // In a hand sorted by id the cards of a number follow those of every lower number, so a
  // sequence looking for the number `next` may start its walk at the first such card: every
  // card before it is refused for its number. An unsorted hand is walked from the start.
  numberStart_.fill(0);
  if (!meldsFromSortedHand) return;
  size_t q = 0;
  for (size_t n = 0; n < numberStart_.size(); ++n) {
    while (q < hand.size() && Num(hand[q]->number) < static_cast<int>(n)) ++q;
    numberStart_[n] = q;
  }
}

void DfPlayer::addMeldPair(const DfMeld& m, DfCard::Number number, size_t start) {
  const size_t firstJoker = hand.size() - handJks.size();
  for (size_t q = start; q < hand.size(); ++q) {
    const DfCard* d = hand[q];
    if (d->number != number && !d->isJK()) {
      // Sorted hand: once past the number only the jokers at the end can still pair.
      if (d->number > number && q < firstJoker) q = firstJoker - 1;
      continue;
    }
    DfMeld* copy = Grow(m, d, DfMeld::Type::PAIR);
    Emit(copy);
    addMeldPair(*copy, number, q + 1);
  }
}

void DfPlayer::addMeldSequence(const DfMeld& m, DfCard::Suit suit, size_t start, int min) {
  const int next = Num(m.getNumber(false)) + static_cast<int>(m.cards.size());
  if (next > kTopNumber) return;
  // The hand is sorted by id, so past the number `next` only the jokers (last) can fit;
  // skipping to them keeps the order in which cards are accepted.
  const size_t firstJoker = hand.size() - handJks.size();
  for (size_t q = std::max(start, FirstOfNumber(next)); q < hand.size(); ++q) {
    const DfCard* d = hand[q];
    const bool joker = d->isJK();
    if (!joker) {
      if (Num(d->number) > next) {
        if (q < firstJoker) q = firstJoker - 1;
        continue;
      }
      if (d->suit != suit || Num(d->number) != next) continue;
    }
    if (Holds(m, d)) continue;
    if (!SequenceMayReach(m.cards.size() + 1, next, FreeJokers(m) - (joker ? 1 : 0), suit, min)) {
      continue;
    }
    DfMeld* copy = Grow(m, d, DfMeld::Type::SEQ);
    if (joker) copy->addJkMap(d, DfCard::GetCard(suit, static_cast<DfCard::Number>(next)));
    if (static_cast<int>(copy->cards.size()) >= min) Emit(copy);
    addMeldSequence(*copy, suit, joker ? 0 : q + 1, min);
    addMeldSequenceJk(*copy, suit, min);
  }
}

void DfPlayer::addMeldSequenceJk(const DfMeld& m, DfCard::Suit suit, int min) {
  if (handJks.empty()) return;
  const int low = Num(m.getNumber(true)) - static_cast<int>(m.cards.size());
  if (low < kBottomNumber) return;
  for (const DfCard* joker : handJks) {
    if (Holds(m, joker)) continue;
    // Below a joker the walk adds only jokers.
    const int size = static_cast<int>(m.cards.size()) + 1;
    if (size < min && size + FreeJokers(m) - 1 < min) continue;
    DfMeld* copy = Grow(m, joker, DfMeld::Type::SEQ);
    copy->addJkMap(joker, DfCard::GetCard(suit, static_cast<DfCard::Number>(low)));
    if (static_cast<int>(copy->cards.size()) >= min) Emit(copy);
    addMeldSequenceJk(*copy, suit, min);
  }
}

void DfPlayer::addMeldEmperor(const DfMeld& m, DfCard::Suit suit, size_t start) {
  const int next = Num(m.getNumber(false)) + static_cast<int>(m.cards.size());
  if (next > kTopNumber) return;
  const size_t firstJoker = hand.size() - handJks.size();
  for (size_t q = std::max(start, FirstOfNumber(next)); q < hand.size(); ++q) {
    const DfCard* d = hand[q];
    if (Holds(m, d)) continue;
    const bool joker = d->isJK();
    if (!joker) {
      if (Num(d->number) > next && q < firstJoker) q = firstJoker - 1;
      if (Num(d->number) != next) continue;
      const bool suitTaken = std::any_of(m.cards.begin(), m.cards.end(),
                                         [&](const DfCard* c) { return c->suit == d->suit; });
      if (suitTaken) continue;
    }
    DfMeld* copy = Grow(m, d, DfMeld::Type::SEQ);
    if (joker) copy->addJkMap(d, DfCard::GetCard(suit, static_cast<DfCard::Number>(next)));
    if (copy->cards.size() == 4) {
      SetJkMapEmperor(*copy);
      Emit(copy);
      continue;
    }
    addMeldEmperor(*copy, suit, joker ? 0 : q + 1);
    addMeldEmperorJk(*copy, suit);
  }
}

void DfPlayer::addMeldEmperorJk(const DfMeld& m, DfCard::Suit suit) {
  if (handJks.empty()) return;
  const int low = Num(m.getNumber(true)) - static_cast<int>(m.cards.size());
  if (low < kBottomNumber) return;
  for (const DfCard* joker : handJks) {
    if (Holds(m, joker)) continue;
    DfMeld* copy = Grow(m, joker, DfMeld::Type::SEQ);
    copy->addJkMap(joker, DfCard::GetCard(suit, static_cast<DfCard::Number>(low)));
    if (copy->cards.size() == 4) {
      SetJkMapEmperor(*copy);
      Emit(copy);
      continue;
    }
    addMeldEmperorJk(*copy, suit);
  }
}

void DfPlayer::SetJkMapEmperor(DfMeld& meld) {
  std::array<bool, 4> free{true, true, true, true};
  for (const DfCard* card : meld.cards) {
    const DfCard* stands = meld.JkToCard(card);
    const int suit = static_cast<int>(stands->suit);
    if (suit >= 0 && suit < 4) free[suit] = false;
  }
  for (const DfCard* card : meld.cards) {
    if (!card->isJK()) continue;
    for (DfCard::Suit suit : DfCard::suits4) {
      const int s = static_cast<int>(suit);
      if (!free[s]) continue;
      free[s] = false;
      meld.addJkMap(card, DfCard::GetCard(suit, meld.JkToCard(card)->number));
      break;
    }
  }
}

}  // namespace daifugo
