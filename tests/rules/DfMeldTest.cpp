/*
 * Checks a meld by itself, without a game: the order of its cards, what its jokers stand for, the
 * number queries and the byte form. MakeMeld builds melds from card names, and RoundTrip writes
 * one and reads it back. In the bytes come the type, the card count, the cards, then the number of
 * joker entries and the entries themselves, with FF in place of the number when there is no map.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/DfMeld.h"

namespace daifugo {
namespace {

using test::Hex;
using test::ToHex;
using Number = DfCard::Number;

DfMeld MakeMeld(DfMeld::Type type, const char* names) {
  DfMeld meld;
  meld.type = type;
  // Cards go in one at a time through addCard, which keeps them sorted, so the names may be given
  // in any order.
  for (const DfCard* card : DfCard::GetCards(names)) meld.addCard(card);
  return meld;
}

DfMeld RoundTrip(const DfMeld& meld, std::string* hex = nullptr) {
  BinaryWriter w;
  meld.Write(w);
  if (hex) *hex = ToHex(w.bytes());
  BinaryReader r(w.bytes());
  // A fresh meld is read into, so whatever it holds afterwards came from the bytes.
  DfMeld back;
  back.Read(r);
  // A byte left unread would be taken as the start of whatever follows the meld in a longer
  // stream.
  EXPECT_EQ(r.remaining(), 0u);
  return back;
}

TEST(DfMeld, NewAndClearedMeldIsEmptySingle) {
  DfMeld meld = MakeMeld(DfMeld::Type::PAIR, "S3,H3");
  meld.addJkMap(DfCard::JK1, DfCard::S04);
  meld.clear();
  EXPECT_EQ(meld.type, DfMeld::Type::SINGLE);
  EXPECT_TRUE(meld.cards.empty());
  // clear leaves no map at all, which is not the same as an empty one: the two are written
  // differently.
  EXPECT_FALSE(meld.jkMap.has_value());
}

TEST(DfMeld, CardsStaySortedJokersLast) {
  const DfMeld meld = MakeMeld(DfMeld::Type::SEQ, "JK1,S5,S4");
  EXPECT_EQ(meld.cards, DfCard::GetCards("S4,S5,JK1"));
  EXPECT_EQ(meld.getJkNum(), 1);
  EXPECT_EQ(meld.ToString(), "DfMeld: SEQ: S04,S05,JK1,");
}

TEST(DfMeld, SequenceNumberFollowsJokerMapping) {
  DfMeld meld = MakeMeld(DfMeld::Type::SEQ, "S4,S5,JK1");
  meld.addJkMap(DfCard::JK1, DfCard::S03);
  // The joker stands for the 3, so the run is 3, 4, 5. The flag picks the end: false gives the
  // lowest number, true the highest.
  EXPECT_EQ(meld.getNumber(false), Number::_03);
  EXPECT_EQ(meld.getNumber(true), Number::_05);
  EXPECT_EQ(meld.JkToCard(DfCard::JK1), DfCard::S03);
  EXPECT_EQ(meld.JkToCard(DfCard::S04), DfCard::S04);
  EXPECT_TRUE(meld.containsNumber(Number::_03, true));
  EXPECT_FALSE(meld.containsNumber(Number::_03, false));
  EXPECT_TRUE(meld.CheckNumAll(Number::_04, false) == false);
}

TEST(DfMeld, PairNumbersAndJokers) {
  const DfMeld pair = MakeMeld(DfMeld::Type::PAIR, "S7,H7,JK1");
  EXPECT_EQ(pair.getNumber(false), Number::_07);
  EXPECT_TRUE(pair.containsNumber(Number::_07, false));
  // The joker has no mapping and is not a 7, so the strict check fails. The flag lets jokers
  // through but not other cards, which is why 8 fails even with it.
  EXPECT_FALSE(pair.CheckNumAll(Number::_07, false));
  EXPECT_TRUE(pair.CheckNumAll(Number::_07, true));
  EXPECT_FALSE(pair.CheckNumAll(Number::_08, true));
  const DfMeld joker = MakeMeld(DfMeld::Type::SINGLE, "JK2");
  EXPECT_EQ(joker.getNumber(true), Number::JK);
}

TEST(DfMeld, AddFromCopiesCardsAndMapNotType) {
  DfMeld source = MakeMeld(DfMeld::Type::SEQ, "JK2,H5");
  source.addJkMap(DfCard::JK2, DfCard::H06);
  DfMeld target = MakeMeld(DfMeld::Type::PAIR, "H4");
  target.AddFrom(source);
  EXPECT_EQ(target.type, DfMeld::Type::PAIR);
  EXPECT_EQ(target.cards, DfCard::GetCards("H4,H5,JK2"));
  ASSERT_TRUE(target.jkMap.has_value());
  EXPECT_EQ(*target.jkMap, (DfMeld::JkMap{{DfCard::JK2, DfCard::H06}}));
  // A second entry for the same joker replaces the first, so the map keeps one entry per joker.
  target.addJkMap(DfCard::JK2, DfCard::H03);
  EXPECT_EQ(target.jkMap->size(), 1u);
  EXPECT_EQ(target.jkMap->front().second, DfCard::H03);
}

TEST(DfMeld, EqualCardsIsOrderedIdentity) {
  const DfMeld meld = MakeMeld(DfMeld::Type::PAIR, "S7,H7");
  EXPECT_TRUE(meld.equalCards(DfCard::GetCards("S7,H7")));
  EXPECT_FALSE(meld.equalCards(DfCard::GetCards("H7,S7")));
  EXPECT_FALSE(meld.equalCards(DfCard::GetCards("S7")));
}

TEST(DfMeldForm, NoMapEmptyMapAndEntriesInInsertionOrder) {
  std::string hex;
  DfMeld noMap = MakeMeld(DfMeld::Type::PAIR, "S7,H7");
  DfMeld back = RoundTrip(noMap, &hex);
  EXPECT_EQ(hex, "01 02 10 12 FF");
  EXPECT_FALSE(back.jkMap.has_value());

  DfMeld emptyMap = noMap;
  emptyMap.jkMap.emplace();
  back = RoundTrip(emptyMap, &hex);
  EXPECT_EQ(hex, "01 02 10 12 00");
  ASSERT_TRUE(back.jkMap.has_value());
  EXPECT_TRUE(back.jkMap->empty());
  EXPECT_EQ(back.getNumber(false), noMap.getNumber(false));
  EXPECT_EQ(back.JkToCard(DfCard::S07), DfCard::S07);

  DfMeld seq = MakeMeld(DfMeld::Type::SEQ, "S5,JK1,JK2");
  seq.addJkMap(DfCard::JK2, DfCard::S07);
  seq.addJkMap(DfCard::JK1, DfCard::S06);
  back = RoundTrip(seq, &hex);
  // Type 02, three cards 08 34 35, then two entries: 35 10 maps JK2 to S07 and 34 0C maps JK1 to
  // S06. JK2 comes first because it was added first; entries are not sorted as cards are.
  EXPECT_EQ(hex, "02 03 08 34 35 02 35 10 34 0C");
  EXPECT_EQ(back.jkMap, seq.jkMap);
  EXPECT_EQ(back.cards, seq.cards);
  EXPECT_EQ(back.type, DfMeld::Type::SEQ);
}

TEST(DfMeldForm, ReadSortsCardsAndKeepsMapOnMinusOne) {
  const auto bytes = Hex("02 02 34 08 FF");
  BinaryReader r(bytes);
  DfMeld meld;
  meld.addJkMap(DfCard::JK1, DfCard::S04);
  // FF does not touch the map, so a meld that is used again keeps its old entries unless it is
  // cleared before reading.
  meld.Read(r);
  EXPECT_EQ(meld.cards, DfCard::GetCards("S5,JK1"));
  ASSERT_TRUE(meld.jkMap.has_value());
}

TEST(DfMeldForm, BadBytesFail) {
  struct Case {
    const char* hex;
    DataError::Kind kind;
  };
  // FF is accepted as the entry count, but FE is not. An entry's key must be a joker: 08 is S05
  // and gives Format. Two entries for 34 give DuplicateKey, and two announced entries with only
  // one present give EndOfData.
  for (const Case& c :
       {Case{"", DataError::Kind::EndOfData}, Case{"03 00 FF", DataError::Kind::OutOfRange},
        Case{"FF 00 FF", DataError::Kind::OutOfRange}, Case{"02 01 08", DataError::Kind::EndOfData},
        Case{"02 01 08 FE", DataError::Kind::OutOfRange},
        Case{"02 01 34 01 08 09", DataError::Kind::Format},
        Case{"02 01 34 01 34 FF", DataError::Kind::Format},
        Case{"02 01 34 02 34 08 34 09", DataError::Kind::DuplicateKey},
        Case{"02 01 34 02 34 08", DataError::Kind::EndOfData},
        Case{"02 01 40 FF", DataError::Kind::OutOfRange}}) {
    const auto bytes = Hex(c.hex);
    BinaryReader r(bytes);
    DfMeld meld;
    try {
      meld.Read(r);
      // FAIL leaves the test function, so the cases after an accepted input are not run.
      FAIL() << c.hex;
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.hex << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace daifugo
