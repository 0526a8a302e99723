/*
 * Pins down the card table and the ways into it: by suit and number, by name, by id and by byte.
 * Every route must end at the same shared card object, so the tests compare pointers instead of
 * card contents. The id ties the routes together, since it is the index into the cache and name
 * tables and also the byte written for a card. A changed id order would therefore break lookups
 * and the byte form at once.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/DfCard.h"

namespace daifugo {
namespace {

using test::Hex;
using test::ToHex;
using Suit = DfCard::Suit;
using Number = DfCard::Number;

// Numbers count up from the 3, so the 2 is number 13: D02 is 4 * 12 + 3 = 51, and the jokers
// follow at 52 and 53.
TEST(DfCard, IdsFollowStrengthThenSuit) {
  for (int n = 1; n <= 13; ++n) {
    for (int s = 0; s < 4; ++s) {
      const DfCard* card = DfCard::GetCard(static_cast<Suit>(s), static_cast<Number>(n));
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->id, 4 * (n - 1) + s);
      EXPECT_EQ(DfCard::cache[static_cast<size_t>(card->id)], card);
    }
  }
  EXPECT_EQ(DfCard::GetCard(Suit::JK, Number::JK), DfCard::JK1);
  EXPECT_EQ(DfCard::JK1->id, 52);
  EXPECT_EQ(DfCard::JK2->id, 53);
  // A joker paired with an ordinary suit or number gives null, whereas an unknown name throws.
  EXPECT_EQ(DfCard::GetCard(Suit::SPADE, Number::TOP), nullptr);
  EXPECT_EQ(DfCard::GetCard(Suit::JK, Number::_03), nullptr);
}

TEST(DfCard, NamedCards) {
  struct Case {
    const DfCard* card;
    int id;
    const char* name;
  };
  for (const Case& c :
       {Case{DfCard::S01, 44, "S01"}, Case{DfCard::S03, 0, "S03"}, Case{DfCard::D13, 43, "D13"},
        Case{DfCard::D03, 3, "D03"}, Case{DfCard::D02, 51, "D02"}, Case{DfCard::H10, 30, "H10"},
        Case{DfCard::JK2, 53, "JK2"}}) {
    EXPECT_EQ(c.card->id, c.id) << c.name;
    EXPECT_EQ(c.card->ToString(), c.name);
    EXPECT_EQ(DfCard::names[static_cast<size_t>(c.id)], c.name);
  }
  EXPECT_EQ(DfCard::names[4], "S04");
  EXPECT_TRUE(DfCard::JK1->isJK());
  EXPECT_FALSE(DfCard::S03->isJK());
  // The result is the distance between the ids, 51 - 0, not just a sign.
  EXPECT_EQ(DfCard::Compare(DfCard::D02, DfCard::S03), 51);
}

TEST(DfCard, LookupByName) {
  EXPECT_EQ(DfCard::GetCard("d3"), DfCard::D03);
  EXPECT_EQ(DfCard::GetCard("  D03 \t"), DfCard::D03);
  EXPECT_EQ(DfCard::GetCard("s10"), DfCard::S10);
  EXPECT_EQ(DfCard::GetCard("jk2"), DfCard::JK2);
  const auto cards = DfCard::GetCards("S3,H4,JK1");
  EXPECT_EQ(cards, (std::vector<const DfCard*>{DfCard::S03, DfCard::H04, DfCard::JK1}));
}

TEST(DfCard, UnknownNamesFail) {
  struct Case {
    const char* input;
    const char* message;
  };
  // The message carries the name after a one-digit number is padded, so X9 is reported as X09.
  for (const Case& c : {Case{"X9", "X09 not found"}, Case{"", " not found"},
                        Case{"S14", "S14 not found"}, Case{"JK3", "JK3 not found"}}) {
    try {
      DfCard::GetCard(std::string_view(c.input));
      FAIL() << c.input;
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::NotFound);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // An empty piece between commas is an error, not skipped.
  EXPECT_THROW(DfCard::GetCards("S3,,H4"), DataError);
}

TEST(DfCard, LookupById) {
  // -1 stands for no card; -2 and 54 lie just outside the accepted range.
  EXPECT_EQ(DfCard::GetCard(-1), nullptr);
  EXPECT_EQ(DfCard::GetCard(53), DfCard::JK2);
  EXPECT_THROW(DfCard::GetCard(54), DataError);
  EXPECT_THROW(DfCard::GetCard(-2), DataError);
}

TEST(DfCard, AddAllAndSuitLoop) {
  for (int jk = 0; jk <= 2; ++jk) {
    // The card already in the deck stays, so S03 appears twice and the size is 1 + 52 + jk.
    std::vector<const DfCard*> deck{DfCard::S03};
    DfCard::addAll(deck, jk);
    ASSERT_EQ(deck.size(), 53u + static_cast<size_t>(jk));
    EXPECT_EQ(deck[1], DfCard::S03);
    EXPECT_EQ(deck.back()->id, 51 + jk);
  }
  std::vector<Suit> seen;
  DfCard::ActionSuits4([&](Suit s) { seen.push_back(s); });
  EXPECT_EQ(seen, (std::vector<Suit>{Suit::SPADE, Suit::CLUB, Suit::HEART, Suit::DIAMOND}));
}

TEST(DfCard, ArrayToString) {
  const std::vector<const DfCard*> cards{DfCard::S03, DfCard::JK1};
  EXPECT_EQ(DfCard::ArrayToString(cards), "[S03,JK1,]");
  EXPECT_EQ(DfCard::ArrayToString(std::vector<const DfCard*>{}), "[]");
  EXPECT_EQ(DfCard::ArrayToString(nullptr), "null");
}

TEST(DfCardForm, CardAndNone) {
  BinaryWriter w;
  DfCard::Write(w, DfCard::D02);
  DfCard::Write(w, nullptr);
  DfCard::Write(w, DfCard::JK2);
  // 0x33 is id 51, 0x35 is id 53, and FF marks no card.
  EXPECT_EQ(ToHex(w.bytes()), "33 FF 35");
  BinaryReader r(w.bytes());
  EXPECT_EQ(DfCard::Read(r), DfCard::D02);
  EXPECT_EQ(DfCard::Read(r), nullptr);
  EXPECT_EQ(DfCard::Read(r), DfCard::JK2);
}

TEST(DfCardForm, CardListRoundTripAndEmpty) {
  BinaryWriter empty;
  DfCard::WriteList(empty, std::vector<const DfCard*>{});
  EXPECT_EQ(ToHex(empty.bytes()), "00");

  BinaryWriter w;
  DfCard::WriteList(w, DfCard::GetCards("S3,H4,JK1"));
  EXPECT_EQ(ToHex(w.bytes()), "03 00 06 34");
  // The leftover D02 shows that reading a list replaces the old contents.
  std::vector<const DfCard*> dest{DfCard::D02};
  BinaryReader r(w.bytes());
  DfCard::ReadList(r, dest);
  EXPECT_EQ(dest, DfCard::GetCards("S3,H4,JK1"));
}

TEST(DfCardForm, BadBytesFail) {
  // 36 is id 54, one past the last joker, read as a single card. The others are read as lists: 02
  // 00 promises two cards but holds one, and 01 FF shows that a list may not contain the no-card
  // mark.
  for (const char* hex : {"", "36", "02 00", "01 FF", "01 80", "FF 00"}) {
    const auto bytes = Hex(hex);
    BinaryReader r(bytes);
    std::vector<const DfCard*> dest;
    if (std::string_view(hex) == "36") {
      EXPECT_THROW(DfCard::Read(r), DataError) << hex;
    } else {
      EXPECT_THROW(DfCard::ReadList(r, dest), DataError) << hex;
    }
  }
}

}  // namespace
}  // namespace daifugo
