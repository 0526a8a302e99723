// The payloads of the table's calls and the resume string, byte for byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rules/Base64.h"
#include "rules/DataError.h"
#include "table/ResumeString.h"
#include "table/TableCallPayload.h"

namespace {

using daifugo::Base64;
using daifugo::DfCard;
using daifugo::DfGame;
using daifugo::DfMeld;
using daifugo::table::GamePlayer;
using daifugo::table::ResumeString;
using daifugo::table::TableCallPayload;
using Bytes = std::vector<uint8_t>;
using Type = DfGame::GetCardsType;

Bytes Decoded(const std::string& text) {
  return Base64::Decode(text);
}

// Joins segments in the order given, so an expected layout can be written field by field.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Gives the card ids 4, 8 and 52 with the joker standing for id 12. This makes it the case that
// fills the joker map, which a plain single leaves at the 0xFF marker.
DfMeld SeqWithJoker() {
  DfMeld meld;
  meld.type = DfMeld::Type::SEQ;
  meld.addCard(DfCard::S04);
  meld.addCard(DfCard::S05);
  meld.addCard(DfCard::JK1);
  meld.addJkMap(DfCard::JK1, DfCard::S06);
  return meld;
}

TEST(TablePayloadTest, ActionPayloadsAreByteForByte) {
  DfMeld single;
  single.addCard(DfCard::S03);
  struct Case {
    const char* name;
    std::string text;
    Bytes bytes;
  };
  // Each payload starts with the action id as four bytes, lowest first, and one byte for the seat;
  // a pass ends there. The id 0x01020304 has four different bytes, so a swapped order would show,
  // and 300 = 0x12C becomes 2C 01 00 00. Card ids go up by four for each rank, as in S03 = 0, S04
  // = 4 and S05 = 8.
  const Case cases[] = {
      {"pass", TableCallPayload::Pass(7, 2), {7, 0, 0, 0, 2}},
      {"meld single",
       TableCallPayload::Meld(0x01020304, 4, single, true),
       {4, 3, 2, 1, 4, /*type*/ 0, /*count*/ 1, /*S03*/ 0, /*no map*/ 0xFF, /*kakumei*/ 1}},
      {"meld with joker map",
       TableCallPayload::Meld(9, 0, SeqWithJoker(), false),
       {9, 0, 0, 0, 0, 2, 3, 4, 8, 52, /*map*/ 1, 52, 12, 0}},
      {"cards",
       TableCallPayload::Cards(300, 1, Type::_10SUTE, DfCard::GetCards("H03,JK2")),
       {0x2C, 1, 0, 0, 1, /*type*/ 2, /*count*/ 2, 2, 53}},
      {"no cards", TableCallPayload::Cards(5, 3, Type::_12BOMBER, {}), {5, 0, 0, 0, 3, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decoded(c.text), c.bytes);
  }
}

// The reads follow the order of writing: action id, seat, then the part that belongs to the kind
// of call. A change in the writer needs the same change in the reader.
TEST(TablePayloadTest, PayloadsReadBackInTheirOrder) {
  TableCallPayload meld(TableCallPayload::Meld(12, 3, SeqWithJoker(), true));
  EXPECT_EQ(meld.ReadActionId(), 12);
  EXPECT_EQ(meld.ReadSeat(), 3);
  DfMeld read;
  bool doKakumei = false;
  meld.ReadMeld(read, doKakumei);
  EXPECT_EQ(read.ToString(), SeqWithJoker().ToString());
  EXPECT_EQ(read.JkToCard(DfCard::JK1), DfCard::S06);
  EXPECT_TRUE(doKakumei);

  TableCallPayload cards(TableCallPayload::Cards(5, 1, Type::_7WATASHI, DfCard::GetCards("D13")));
  EXPECT_EQ(cards.ReadActionId(), 5);
  EXPECT_EQ(cards.ReadSeat(), 1);
  EXPECT_EQ(cards.ReadCardsType(), Type::_7WATASHI);
  EXPECT_EQ(cards.ReadCards(), DfCard::GetCards("D13"));
}

TEST(TablePayloadTest, BrokenPayloadsAreDataErrors) {
  // Runs the full chain of reads, so a case may fail at whichever field is broken. The bytes are
  // encoded properly first, which keeps Base64 errors out of these cases.
  const auto readCards = [](const Bytes& bytes) {
    TableCallPayload p(Base64::Encode(bytes));
    p.ReadActionId();
    p.ReadSeat();
    p.ReadCardsType();
    p.ReadCards();
  };
  // Text that does not decode fails in the constructor, before any field is read.
  EXPECT_THROW(TableCallPayload("not base64!"), daifugo::DataError);
  EXPECT_THROW(readCards({1, 0, 0}), daifugo::DataError);                    // cut in the id
  // The count is zero here, so the question type is the only thing that can be refused.
  EXPECT_THROW(readCards({1, 0, 0, 0, 1, 9, 0}), daifugo::DataError);        // question type 9
  EXPECT_THROW(readCards({1, 0, 0, 0, 1, 0, 2, 4}), daifugo::DataError);     // one card of two
  // In a meld 0xFF marks a missing joker map, but in a card list it is refused as an id.
  EXPECT_THROW(readCards({1, 0, 0, 0, 1, 0, 1, 0xFF}), daifugo::DataError);  // "no card"
}

TEST(TablePayloadTest, AResumeStringWithEmptyInboxesEndsInFortyZeroBytes) {
  const Bytes replay = {0xDE, 0xAD, 0xBE};
  const ResumeString::Inboxes inboxes{};
  // The replay is preceded by its length as four bytes. The 40 zeros are five seats with two int32
  // counts each, one for actions and one for card choices: 5 × 2 × 4.
  const Bytes expected = Concat({{3, 0, 0, 0}, replay, Bytes(40, 0)});
  EXPECT_EQ(Decoded(ResumeString::Create(replay, inboxes)), expected);
}

TEST(TablePayloadTest, AResumeStringCarriesEveryInboxInSeatOrder) {
  ResumeString::Inboxes inboxes{};
  DfMeld single;
  single.addCard(DfCard::S03);
  // Ids 6 and 8 show that gaps between action ids are kept as they are. Seat 4 uses id 6 again,
  // because ids are counted per inbox.
  inboxes[1].EnqueueAction(6, single, false);
  inboxes[1].EnqueueActionPass(8);
  inboxes[4].EnqueueCards(6, Type::_12BOMBER, DfCard::GetCards("S04"));
  // An entry holds its id and an action code, 2 for a meld and 1 for a pass, and only the meld is
  // followed by more bytes. Card choices carry an int32 count here, while the payload of a single
  // call uses one byte.
  const Bytes expected = Concat({
      {0, 0, 0, 0},                      // no replay bytes
      Bytes(8, 0),                       // seat 0
      {2, 0, 0, 0,                       // seat 1: two actions
       6, 0, 0, 0, 2, 0, 1, 0, 0xFF, 0,  // meld S03, no revolution
       8, 0, 0, 0, 1,                    // pass
       0, 0, 0, 0},                      // no card choices
      Bytes(16, 0),                      // seats 2 and 3
      {0, 0, 0, 0, 1, 0, 0, 0,           // seat 4: one card choice
       6, 0, 0, 0, 3, 1, 0, 0, 0, 4},    // id 6, bomber, one card (int32 count), S04
  });
  const std::string text = ResumeString::Create({}, inboxes);
  EXPECT_EQ(Decoded(text), expected);

  std::optional<Bytes> replay;
  ResumeString::Inboxes read{};
  ResumeString::Read(text, replay, read);
  // A replay of length zero is still a replay that was read: the optional is set and holds an
  // empty vector, unlike one that was not reached.
  ASSERT_TRUE(replay.has_value());
  EXPECT_TRUE(replay->empty());
  EXPECT_EQ(read[1].actionQueue().size(), 2u);
  EXPECT_EQ(read[4].getCardsQueue().size(), 1u);
  // Writing the read inboxes again must give the same text, which checks the contents and order of
  // both queues beyond their sizes.
  EXPECT_EQ(ResumeString::Create({}, read), text);
}

TEST(TablePayloadTest, AResumeStringMergesIntoQueuedEntries) {
  ResumeString::Inboxes inboxes{};
  inboxes[2].EnqueueActionPass(3);
  inboxes[2].EnqueueCards(3, Type::SWAP, DfCard::GetCards("S03"));
  const std::string text = ResumeString::Create(Bytes{1, 2}, inboxes);
  ResumeString::Inboxes target{};
  std::vector<std::string> reports;
  // The reporter is in place before the queue is filled, so the single report expected below also
  // shows that the two local passes raise none.
  target[2].SetReporter([&](const std::string& t) { reports.push_back(t); });
  target[2].EnqueueActionPass(3);
  target[2].EnqueueActionPass(5);
  std::optional<Bytes> replay = Bytes{9};
  ResumeString::Read(text, replay, target);
  // The replay in the string replaces the one held before; the byte 9 is gone and nothing is
  // appended.
  EXPECT_EQ(replay, (Bytes{1, 2}));
  // The pass with id 3 is already queued, so it is reported and dropped, and the size stays at
  // two. The card choice with id 3 goes through, because it lives in the other queue.
  EXPECT_EQ(target[2].actionQueue().size(), 2u);
  EXPECT_EQ(target[2].getCardsQueue().size(), 1u);
  EXPECT_EQ(
      reports,
      (std::vector<std::string>{"Exists Action actionId=3,action=PASS,meld=null,doKakumei=False"}));
}

TEST(TablePayloadTest, ABrokenResumeStringKeepsWhatWasReadBeforeTheFault) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool replayRead;
    size_t seat0Actions;
  };
  // Reading goes front to back and does not undo anything. FF FF FF FF is the signed length -1,
  // and the length 5 has only two bytes behind it, so both leave the replay unset. The last case
  // announces two actions for seat 0 and holds just the pass with id 4, which stays queued when
  // the second is missing.
  const Case cases[] = {
      {"negative length", {0xFF, 0xFF, 0xFF, 0xFF}, false, 0},
      {"length past the end", {5, 0, 0, 0, 1, 2}, false, 0},
      {"no inboxes", {1, 0, 0, 0, 7}, true, 0},
      {"seat 0 cut", {0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Bytes> replay;
    ResumeString::Inboxes inboxes{};
    EXPECT_THROW(ResumeString::Read(Base64::Encode(c.bytes), replay, inboxes), daifugo::DataError);
    EXPECT_EQ(replay.has_value(), c.replayRead);
    EXPECT_EQ(inboxes[0].actionQueue().size(), c.seat0Actions);
  }
}

}  // namespace
