// The seat inbox: dequeue by action id (stale entries dropped, later ones an error), the
// duplicate rules of both queues, the held-back pass and the inbox record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "table/GamePlayer.h"

namespace {

using daifugo::DfCard;
using daifugo::DfGame;
using daifugo::DfMeld;
using daifugo::table::GamePlayer;
using Action = DfGame::Action;
using Type = DfGame::GetCardsType;

// Drives one seat inbox directly, with no table or connection around it. A test fills a GamePlayer
// through the Enqueue calls or ReadQueue, takes entries out by action id, then checks both the
// result and what stayed queued, since a dequeue also consumes entries it does not return.
// Refusals show up in two ways: a repeated action goes to the reporter callback, while an entry
// for a later action makes the dequeue throw. Single and QueuedIds keep the cases short, the
// second by reducing the action queue to its ids.
DfMeld Single(const DfCard* card) {
  DfMeld meld;
  meld.addCard(card);
  return meld;
}

std::vector<int> QueuedIds(const GamePlayer& inbox) {
  std::vector<int> ids;
  for (const auto& e : inbox.actionQueue()) ids.push_back(e.actionId);
  return ids;
}

// One row: the ids queued as passes in this order, the id asked for, and the outcome. When error
// is set the call must throw, so expected is not looked at; left is compared in both cases.
struct DequeueCase {
  const char* name;
  std::vector<int> queued;
  int asked;
  Action expected;
  const char* error;  // nullptr: no error
  std::vector<int> left;
};

TEST(GamePlayerTest, DequeueActionTakesTheAskedIdDropsStaleAndRefusesLater) {
  // Entries are consumed by id, not by arrival. With 7, 3, 5 queued and 5 asked, 3 is dropped as
  // stale, 5 is returned and 7 stays, although 7 came first. With 7, 5 queued and 4 asked, the
  // error names 5, the lower of the two.
  const DequeueCase cases[] = {
      {"middle", {7, 3, 5}, 5, Action::PASS, nullptr, {7}},
      {"later only", {7, 5}, 4, Action::THINKING, "actionData.actionId=5 > actionId=4", {7}},
      {"stale only", {1, 2}, 9, Action::THINKING, nullptr, {}},
      {"empty", {}, 0, Action::THINKING, nullptr, {}},
  };
  for (const DequeueCase& c : cases) {
    SCOPED_TRACE(c.name);
    GamePlayer inbox(1);
    for (int id : c.queued) inbox.EnqueueActionPass(id);
    DfMeld meld;
    // Starts false so that the true expected for THINKING can only have been written by the call.
    bool doKakumei = false;
    if (c.error != nullptr) {
      try {
        inbox.DequeueAction(c.asked, meld, doKakumei);
        // ADD_FAILURE records the failure without throwing, so the catch below cannot swallow it
        // and the check of the leftovers still runs.
        ADD_FAILURE() << "no error";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
    } else {
      EXPECT_EQ(inbox.DequeueAction(c.asked, meld, doKakumei), c.expected);
      // Nothing arrived: the engine is told "not yet" with the revolution on.
      if (c.expected == Action::THINKING) {
        EXPECT_TRUE(doKakumei);
      }
    }
    // Also holds after an error: the entry that caused it has been taken out, so asking 4 of 7, 5
    // leaves just 7.
    EXPECT_EQ(QueuedIds(inbox), c.left);
  }
}

TEST(GamePlayerTest, AMeldComesOutWithItsCardsAndRevolutionFlag) {
  GamePlayer inbox;
  inbox.EnqueueAction(4, Single(DfCard::H07), false);
  DfMeld meld;
  // Starts true, the opposite of the queued flag, so a dequeue that forgot to write it would be
  // noticed.
  bool doKakumei = true;
  ASSERT_EQ(inbox.DequeueAction(4, meld, doKakumei), Action::MELD);
  EXPECT_EQ(meld.ToString(), "DfMeld: SINGLE: H07,");
  EXPECT_FALSE(doKakumei);
}

TEST(GamePlayerTest, ARepeatedActionIdIsReportedAndTheFirstEntryStays) {
  GamePlayer inbox;
  std::vector<std::string> reports;
  // The callback writes to reports by reference and is set before the first enqueue, so the count
  // of two covers every report this inbox makes.
  inbox.SetReporter([&](const std::string& text) { reports.push_back(text); });
  inbox.EnqueueActionPass(4);
  // For actions the id alone makes a repeat: a meld is refused because a pass already holds id 4.
  // Card choices are compared more finely.
  inbox.EnqueueAction(4, Single(DfCard::S03), true);
  inbox.EnqueueActionPass(4);
  ASSERT_EQ(reports.size(), 2u);
  // The double comma is expected: the meld's own text ends in a comma, and the separator before
  // doKakumei follows it.
  EXPECT_EQ(reports[0],
            "Exists Action actionId=4,action=MELD,meld=DfMeld: SINGLE: S03,,doKakumei=True");
  EXPECT_EQ(reports[1], "Exists Action actionId=4,action=PASS,meld=null,doKakumei=False");
  DfMeld meld;
  bool doKakumei = false;
  // PASS proves that the first entry survived; had the refused meld replaced it, this would be
  // MELD.
  EXPECT_EQ(inbox.DequeueAction(4, meld, doKakumei), Action::PASS);
  EXPECT_TRUE(inbox.isActionEmpty());
}

TEST(GamePlayerTest, AHeldBackPassIsTakenFirstEvenWithLaterEntriesQueued) {
  GamePlayer inbox;
  inbox.EnqueueActionPass(6);
  DfMeld meld;
  bool doKakumei = false;
  ASSERT_EQ(inbox.DequeueAction(6, meld, doKakumei), Action::PASS);
  // The pass was already dequeued and is now put back under its old id. Asking 6 again must return
  // it and leave 9 queued, without raising the error for a later id.
  inbox.InsertActionPass(6);
  inbox.EnqueueAction(9, Single(DfCard::S05), true);
  EXPECT_EQ(inbox.DequeueAction(6, meld, doKakumei), Action::PASS);
  EXPECT_EQ(QueuedIds(inbox), (std::vector<int>{9}));
}

TEST(GamePlayerTest, CardChoicesAreToldApartByIdTypeAndCards) {
  struct Entry {
    int id;
    Type type;
    const char* cards;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    // Size of the card queue once both entries were offered: 1 if the second was dropped as a
    // duplicate, 2 if it was kept.
    size_t queued;
  };
  const Case cases[] = {
      {"identical dropped", {{3, Type::SWAP, "S03,H04"}, {3, Type::SWAP, "S03,H04"}}, 1},
      {"other order kept", {{3, Type::SWAP, "S03,H04"}, {3, Type::SWAP, "H04,S03"}}, 2},
      {"other cards kept", {{3, Type::SWAP, "S03"}, {3, Type::SWAP, "H04"}}, 2},
      // Two empty answers to two questions of one turn are never duplicates.
      {"empty answers", {{3, Type::_7WATASHI, ""}, {3, Type::_10SUTE, ""}}, 2},
      {"empty repeated", {{3, Type::_12BOMBER, ""}, {3, Type::_12BOMBER, ""}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePlayer inbox;
    for (const Entry& e : c.entries) {
      // A row without cards skips the name lookup and queues an empty list, which is a valid
      // answer in its own right.
      inbox.EnqueueCards(e.id, e.type,
                         *e.cards ? DfCard::GetCards(e.cards) : GamePlayer::CardList{});
    }
    EXPECT_EQ(inbox.getCardsQueue().size(), c.queued);
  }
}

TEST(GamePlayerTest, EachQuestionOfATurnGetsItsOwnAnswerInArrivalOrder) {
  GamePlayer inbox;
  inbox.EnqueueCards(8, Type::_7WATASHI, {});
  inbox.EnqueueCards(8, Type::_10SUTE, {});
  inbox.EnqueueCards(8, Type::_12BOMBER, DfCard::GetCards("S05"));
  inbox.EnqueueCards(2, Type::SWAP, DfCard::GetCards("S03"));  // a stale exchange
  // The bomber's answer is there, but the 10-discard is asked first.
  EXPECT_EQ(inbox.DequeueCards(8, Type::_7WATASHI), GamePlayer::CardList{});
  EXPECT_EQ(inbox.DequeueCards(8, Type::_10SUTE), GamePlayer::CardList{});
  // The exchange queued for action 2 has the right type but the wrong id, so action 8 gets no
  // value. That differs from the empty lists above, which are real answers.
  EXPECT_FALSE(inbox.DequeueCards(8, Type::SWAP).has_value());
  EXPECT_EQ(inbox.DequeueCards(8, Type::_12BOMBER), DfCard::GetCards("S05"));
  // Empty also means that the entry for action 2 was discarded on the way, though no call returned
  // it.
  EXPECT_TRUE(inbox.isCardsEmpty());
}

TEST(GamePlayerTest, CardsQueuedForALaterIdAreAnError) {
  GamePlayer inbox;
  inbox.EnqueueCards(5, Type::SWAP, {});
  inbox.EnqueueCards(7, Type::SWAP, {});
  try {
    inbox.DequeueCards(4, Type::SWAP);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "cardsData.actionId=5 > actionId=4");
  }
  // The failing call consumed entry 5 and left 7. The size is asserted, not just expected, because
  // the next line indexes the queue.
  ASSERT_EQ(inbox.getCardsQueue().size(), 1u);
  EXPECT_EQ(inbox.getCardsQueue()[0].actionId, 7);
  // Only stale entries: emptied, nothing returned.
  EXPECT_FALSE(inbox.DequeueCards(9, Type::SWAP).has_value());
  EXPECT_TRUE(inbox.isCardsEmpty());
}

TEST(GamePlayerTest, ReadQueueMergesThroughTheDuplicateRules) {
  GamePlayer writer;
  writer.EnqueueAction(4, Single(DfCard::JK1), true);
  writer.EnqueueActionPass(6);
  writer.EnqueueCards(4, Type::_10SUTE, DfCard::GetCards("S10"));
  daifugo::BinaryWriter w;
  writer.WriteQueue(w);

  GamePlayer reader;
  int reports = 0;
  reader.SetReporter([&](const std::string&) { ++reports; });
  reader.EnqueueActionPass(6);  // already here: the copy read is reported and dropped
  // The same choice as in the record, so the merged queue must still hold one entry.
  reader.EnqueueCards(4, Type::_10SUTE, DfCard::GetCards("S10"));
  daifugo::BinaryReader r(w.bytes());
  reader.ReadQueue(r);
  EXPECT_EQ(r.remaining(), 0u);
  // Just the repeated pass is reported; the repeated card choice is dropped silently.
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(QueuedIds(reader), (std::vector<int>{6, 4}));
  EXPECT_EQ(reader.getCardsQueue().size(), 1u);
}

TEST(GamePlayerTest, AnUnreadableRecordKeepsTheEntriesReadBeforeIt) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t actions;
  };
  const Case cases[] = {
      // two passes announced, one present
      {"cut short", {2, 0, 0, 0, 5, 0, 0, 0, 1}, 1},
      {"action byte 0", {2, 0, 0, 0, 5, 0, 0, 0, 1, 6, 0, 0, 0, 0}, 1},
      {"action byte 3", {1, 0, 0, 0, 5, 0, 0, 0, 3}, 0},
      {"cards type 5", {0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0, 0}, 0},
      {"no card", {0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 1, 0, 0, 0, 0xFF}, 0},
      {"card id 54", {0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 1, 0, 0, 0, 54}, 0},
      {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 5, 0, 0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePlayer inbox;
    daifugo::BinaryReader r(c.bytes);
    EXPECT_THROW(inbox.ReadQueue(r), daifugo::DataError);
    // Reading is not undone on failure: a pass queued before the bad part stays, so a caller that
    // catches DataError must expect a partly merged inbox.
    EXPECT_EQ(inbox.actionQueue().size(), c.actions);
    EXPECT_TRUE(inbox.isCardsEmpty());
  }
}

TEST(GamePlayerTest, ANegativeCountReadsAsAnEmptyList) {
  const std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0x80};
  GamePlayer inbox;
  daifugo::BinaryReader r(bytes);
  // Must return normally, unlike the huge positive count in the test above, which throws.
  inbox.ReadQueue(r);
  EXPECT_TRUE(inbox.isActionEmpty());
  EXPECT_TRUE(inbox.isCardsEmpty());
}

}  // namespace
