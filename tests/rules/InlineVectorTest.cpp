/*
 * Runs an int vector with four inline slots beside std::vector, then checks the card list of a
 * meld and the 64-bit mask it keeps. Expected contents are rebuilt by walking the elements, so a
 * size, order or mask that drifts from them shows up. The last test sends an oversized meld
 * through the binary writer and reader.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DfMeld.h"
#include "rules/DfMeldCards.h"
#include "rules/InlineVector.h"

namespace daifugo {
namespace {

using Small = InlineVector<int, 4>;

std::vector<int> Values(const Small& v) {
  return {v.begin(), v.end()};
}

// Every operation checked against std::vector, inside and past the inline capacity.
TEST(InlineVector, BehavesLikeAVectorInsideAndPastItsCapacity) {
  Small v;
  std::vector<int> expected;
  // The fifth push is the first that no longer fits inline. ASSERT ends the test at the first
  // mismatch, since each later step builds on this content.
  for (int i = 0; i < 9; ++i) {
    v.push_back(i);
    expected.push_back(i);
    ASSERT_EQ(Values(v), expected) << "push " << i;
  }
  EXPECT_GE(v.capacity(), 9u);
  v.insert(v.begin() + 2, 100);
  expected.insert(expected.begin() + 2, 100);
  EXPECT_EQ(Values(v), expected);
  const int more[] = {7, 8, 9};
  v.insert(v.begin(), std::begin(more), std::end(more));
  expected.insert(expected.begin(), std::begin(more), std::end(more));
  EXPECT_EQ(Values(v), expected);
  // The end is exclusive: 8, 9 and 0 go, and the list starts 7, 1, 100, 2.
  v.erase(v.begin() + 1, v.begin() + 4);
  expected.erase(expected.begin() + 1, expected.begin() + 4);
  EXPECT_EQ(Values(v), expected);
  v.erase(v.end() - 1);
  expected.pop_back();
  EXPECT_EQ(Values(v), expected);
  EXPECT_EQ(v.front(), expected.front());
  EXPECT_EQ(v.back(), expected.back());
  v.assign(6, 5);
  // Parentheses matter: six fives, where braces would make the two elements 6 and 5.
  EXPECT_EQ(Values(v), std::vector<int>(6, 5));
  v.clear();
  EXPECT_TRUE(v.empty());
}

TEST(InlineVector, CopiesAndMovesKeepTheirOwnStorage) {
  // Counts just below, at, just above and well past the four inline slots. With 4, the push into
  // the copy is what first outgrows them.
  for (int count : {3, 4, 5, 12}) {
    Small source;
    for (int i = 0; i < count; ++i) source.push_back(i * 10);
    Small copy = source;
    copy.push_back(-1);
    EXPECT_EQ(source.size(), static_cast<size_t>(count)) << count;
    EXPECT_EQ(copy.size(), static_cast<size_t>(count + 1)) << count;
    Small assigned;
    // Starts non-empty so that an assignment that appended instead of replacing would fail.
    assigned.push_back(42);
    assigned = source;
    EXPECT_TRUE(assigned == source) << count;
    Small moved = std::move(copy);
    EXPECT_EQ(moved.size(), static_cast<size_t>(count + 1)) << count;
    EXPECT_EQ(moved.back(), -1) << count;
    Small large;
    // Ten elements push this list out of its inline slots first; only the source of 12 is longer
    // than what it already holds.
    for (int i = 0; i < 10; ++i) large.push_back(i);
    large = source;  // heap storage reused for a short list
    EXPECT_TRUE(large == source) << count;
  }
}

// Elements of the vector itself as the source, also when the storage has to move.
TEST(InlineVector, InsertsAndPushesFromItself) {
  Small v{1, 2, 3, 4};
  // The four slots are full, so this push must grow while its argument still refers to an element
  // in the old storage.
  v.push_back(v[0]);
  EXPECT_EQ(Values(v), (std::vector<int>{1, 2, 3, 4, 1}));
  // std::vector does not allow a range of its own elements here, so the expected lists are written
  // out by hand.
  v.insert(v.begin(), v.begin(), v.end());
  EXPECT_EQ(Values(v), (std::vector<int>{1, 2, 3, 4, 1, 1, 2, 3, 4, 1}));
  Small w{5, 6};
  // Two elements become four, which still fit inline, so the tail shifts in place. The source
  // range spans the insertion point: 5 stays put while 6 moves.
  w.insert(w.begin() + 1, w.begin(), w.end());
  EXPECT_EQ(Values(w), (std::vector<int>{5, 5, 6, 6}));
  w.insert(w.begin(), w.back());
  EXPECT_EQ(Values(w), (std::vector<int>{6, 5, 5, 6, 6}));
}

uint64_t MaskOf(const DfMeldCards& cards) {
  uint64_t mask = 0;
  // The 64-bit one is needed because card ids go past 31. A repeated card sets the same bit again,
  // so the mask cannot count copies.
  for (const DfCard* card : cards) mask |= uint64_t{1} << card->id;
  return mask;
}

TEST(DfMeldCards, MaskFollowsEveryChange) {
  DfMeldCards cards;
  for (const DfCard* card : DfCard::GetCards("S3,H5,JK2,D2,C7")) cards.push_back(card);
  EXPECT_EQ(cards.mask(), MaskOf(cards));
  EXPECT_TRUE(cards.Holds(DfCard::JK2));
  EXPECT_FALSE(cards.Holds(DfCard::JK1));
  EXPECT_FALSE(cards.Holds(nullptr));
  cards.erase(cards.begin() + 2);
  EXPECT_FALSE(cards.Holds(DfCard::JK2));
  EXPECT_EQ(cards.mask(), MaskOf(cards));
  cards.SortById();
  // Id order puts the 2 after the 7, so D2 moves behind C7.
  EXPECT_EQ(cards, DfCard::GetCards("S3,H5,C7,D2"));
  cards.InsertSorted(DfCard::S06);
  EXPECT_EQ(cards, DfCard::GetCards("S3,H5,S6,C7,D2"));
  EXPECT_EQ(cards.mask(), MaskOf(cards));
  // A card held twice keeps its bit until both are gone.
  cards.push_back(DfCard::S03);
  // Removes the first S3 while the one just pushed stays at the end; clearing the bit on every
  // erase would fail the next check.
  cards.erase(cards.begin());
  EXPECT_TRUE(cards.Holds(DfCard::S03));
  cards.erase(cards.end() - 1);
  EXPECT_FALSE(cards.Holds(DfCard::S03));
  const std::vector<const DfCard*> all = DfCard::GetCards("S4,S5,S6,S7,S8,S9,S10,S11,S12");
  cards.assign(all.begin(), all.end());
  EXPECT_EQ(cards.mask(), MaskOf(cards));
  cards.assign(3, DfCard::H04);
  EXPECT_EQ(cards.mask(), MaskOf(cards));
  cards.clear();
  EXPECT_EQ(cards.mask(), 0u);
}

TEST(DfMeldCards, NumberMasksHoldExactlyTheCardsOfTheirNumber) {
  for (int n = 0; n <= static_cast<int>(DfCard::Number::JK); ++n) {
    const auto number = static_cast<DfCard::Number>(n);
    // Built from the full card table, so a number that no card carries must give an empty mask.
    uint64_t expected = 0;
    for (const DfCard* card : DfCard::cache) {
      if (card->number == number) expected |= uint64_t{1} << card->id;
    }
    EXPECT_EQ(DfMeldCards::NumberMask(number), expected) << n;
  }
  uint64_t jokers = 0;
  for (const DfCard* card : DfCard::cache) {
    if (card->isJK()) jokers |= uint64_t{1} << card->id;
  }
  EXPECT_EQ(DfMeldCards::kJokerMask, jokers);
}

// A list longer than any dealt meld (here every card and a repeat) still reads, writes and
// compares; the engine then refuses it as no meld of the hand.
TEST(DfMeldCards, ListLongerThanAnyMeldRoundTrips) {
  DfMeld meld;
  meld.type = DfMeld::Type::PAIR;
  std::vector<const DfCard*> deck;
  DfCard::addAll(deck, 2);
  for (const DfCard* card : deck) meld.cards.push_back(card);
  meld.cards.push_back(DfCard::S03);
  BinaryWriter w;
  meld.Write(w);
  BinaryReader r(w.bytes());
  DfMeld back;
  back.Read(r);
  // The size is what proves the repeat survived, as the mask looks the same with or without it.
  EXPECT_EQ(back.cards.size(), deck.size() + 1);
  EXPECT_EQ(back.cards.mask(), MaskOf(back.cards));
  EXPECT_TRUE(back.equalCards(back.cards.ToVector()));
  DfMeld copy = back;
  EXPECT_TRUE(copy.cards == back.cards);
  EXPECT_EQ(copy.cards.front(), DfCard::S03);
  EXPECT_EQ(copy.cards[1], DfCard::S03);  // sorted: the repeat next to its twin
}

}  // namespace
}  // namespace daifugo
