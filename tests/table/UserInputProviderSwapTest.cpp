// The exchange input: a richer player's free choice, a poorer player's split into fixed and
// tied cards, the show-only mode's submit after 3 s, and the refilled time bank.
#include <gtest/gtest.h>

#include "HandFixture.h"
#include "table/GamePlayer.h"
#include "table/Timer.h"

namespace daifugo::testing {
namespace {

// A test starts an exchange, taps cards of the dealt hand and reads the answer back with
// ClearResult, as SWAP for the richer player and as SWAP_HINMIN for the poorer one. The finish
// callback adds to `finished`, so a test can tell a single close from none or from two.
class UserInputProviderSwapTest : public HandFixture {
 protected:
  std::optional<UserInput::Cards> Result() {
    return input->ClearResult(DfGame::GetCardsType::SWAP);
  }
  // The letters come in a fixed order, so "KC" means both buttons, "C" cancel alone and ""
  // neither.
  std::string Buttons() const {
    std::string shown;
    if (Shown(swap->buttonKoukan)) shown += 'K';
    if (Shown(swap->buttonCancel)) shown += 'C';
    return shown;
  }
  int finished = 0;
};

TEST_F(UserInputProviderSwapTest, ARicherPlayerChoosesExactlyTheCount) {
  Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
  input->StartSwapFugo(2, player, nullptr, [this] { ++finished; });
  Settle();
  EXPECT_EQ(balloon->message->text(), "交換するカードを\r\n２枚選んでください。");
  Tap("S10");
  EXPECT_EQ(Buttons(), "C");
  // The second card completes the count of two: the exchange button joins cancel, and the
  // unselected cards go dark.
  Tap("C04");
  EXPECT_EQ(Buttons(), "KC");
  EXPECT_EQ(Touchable(), "C04,S10") << "a third card cannot be touched";
  EXPECT_TRUE(Dark("S05"));
  // The callback, the refill of the bank and the result all happen inside this call, so no frame
  // runs before the checks.
  swap->OnKoukan();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(input->isWaitInput());
  EXPECT_FLOAT_EQ(input->actionTimer->time, 25) << "the bank is refilled";
  const auto result = Result();
  ASSERT_TRUE(result);
  EXPECT_EQ(Names(*result), "C04,S10");
  EXPECT_FALSE(Result()) << "taken once";
  EXPECT_FALSE(balloon->object().activeSelf());
}

// One card selected beforehand fits the count of 1 and is kept. Two cards do not fit, and the
// whole selection is dropped rather than trimmed to one.
TEST_F(UserInputProviderSwapTest, APreviousSelectionStaysOnlyWhenItFits) {
  Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
  Tap("S10");
  input->StartSwapFugo(1, player, nullptr, nullptr);
  Settle();
  EXPECT_EQ(Selected(), "S10");
  swap->OnCancel();
  Settle();
  Tap("S10");
  Tap("H12");
  input->StartSwapFugo(1, player, nullptr, nullptr);
  Settle();
  EXPECT_EQ(Selected(), "");
}

TEST_F(UserInputProviderSwapTest, TimeUpGivesTheWeakestCardsOfARicherPlayer) {
  Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
  // The bank is cut to 1 before the exchange starts, so that seven seconds are enough to run out
  // of time. With nothing selected, the answer is filled from the weak end of the hand: S03, then
  // C04.
  input->actionTimer->SetTimeAddMax(1);
  input->actionTimer->ResetTimer(true);
  input->StartSwapFugo(2, player, nullptr, nullptr);
  Seconds(7);
  const auto result = Result();
  ASSERT_TRUE(result);
  EXPECT_EQ(Names(*result), "S03,C04");
}

// H02 is the single strongest card and must go. The three aces tie for the one place left, so they
// alone are open to choice.
TEST_F(UserInputProviderSwapTest, APoorerPlayerChoosesOnlyAmongTiedCards) {
  Deal("S03,C04,S05,H05,S01,C01,D01,H02");
  input->actionTimer->time = 2.0f;
  input->StartSwapHinmin(2, player, nullptr, false, nullptr);
  Settle();
  EXPECT_EQ(Names(swap->cardsFix), "H02");
  // The choice list runs from the strongest card down, the reverse of the hand order that
  // Touchable reports. The time-up answer takes its missing cards from the front of this list,
  // hence D01.
  EXPECT_EQ(Names(swap->cardsChoose), "D01,C01,S01");
  EXPECT_EQ(Selected(), "H02");
  EXPECT_EQ(Touchable(), "S01,C01,D01,H02");
  EXPECT_TRUE(Dark("S05"));
  Tap("H02");
  EXPECT_EQ(Selected(), "H02") << "a fixed card stays selected";
  EXPECT_EQ(Buttons(), "");
  Seconds(1.5);
  const auto result = input->ClearResult(DfGame::GetCardsType::SWAP_HINMIN);
  ASSERT_TRUE(result);
  EXPECT_EQ(Names(*result), "H02,D01") << "the selection, then the tied cards from the strongest";
  EXPECT_EQ(Selected(), "");
}

TEST_F(UserInputProviderSwapTest, TheSplitOfThePoorerPlayersStrongestCards) {
  struct Case {
    const char* hand;
    int num;
    bool withoutJk;
    const char* fixed;
    const char* choose;
  };
  // Places go to the strongest ranks first; a rank that fits whole is fixed, and the rank that
  // overflows the count becomes the choice. With two places, H02 takes one and three aces compete
  // for the other, while S02 and H02 fill both and leave no choice. Leaving out the joker moves
  // S01 to the first place and makes the two kings compete for the second. With one place and
  // three fives nothing is fixed.
  const Case cases[] = {
      {"S03,C04,S05,H05,S01,C01,D01,H02", 2, false, "H02", "D01,C01,S01"},
      {"S03,S01,S02,H02", 2, false, "H02,S02", ""},
      {"S03,S13,H13,S01,JK1", 2, false, "JK1,S01", ""},
      {"S03,S13,H13,S01,JK1", 2, true, "S01", "H13,S13"},
      {"S03,C04,S05,H05,D05", 1, false, "", "D05,H05,S05"},
  };
  for (const Case& c : cases) {
    const UserInput::HinminSplit split =
        UserInput::SplitHinmin(c.num, DfCard::GetCards(c.hand), c.withoutJk);
    EXPECT_EQ(Names(split.fixed), c.fixed) << c.hand;
    EXPECT_EQ(Names(split.choose), c.choose) << c.hand;
  }
}

TEST_F(UserInputProviderSwapTest, NothingToChooseSubmitsTheFixedCardsAfterThreeSeconds) {
  Deal("S03,C04,S01,S02,H02");
  input->StartSwapHinmin(2, player, nullptr, false, [this] { ++finished; });
  Settle();
  EXPECT_FALSE(input->actionTimer->timer->enabled()) << "no time bank runs";
  EXPECT_EQ(balloon->message->text(), "選ばれたカードが\r\n２枚交換されます。");
  EXPECT_EQ(Selected(), "S02,H02");
  // Settle has already used part of the three seconds, so 2.4 more stay short of them and the next
  // 0.3 go past.
  Seconds(2.4);
  EXPECT_EQ(finished, 0);
  Seconds(0.3);
  EXPECT_EQ(finished, 1);
  const auto result = input->ClearResult(DfGame::GetCardsType::SWAP_HINMIN);
  ASSERT_TRUE(result);
  EXPECT_EQ(Names(*result), "S02,H02");
}

// This mode takes the cards to show, not a count, and has no callback. It counts as waiting for
// input while open, then clears the selection and leaves no result to take.
TEST_F(UserInputProviderSwapTest, ShowOnlyClosesByItselfWithoutAnAnswer) {
  Deal("S03,C04,S01,S02,H02");
  input->StartSwapHinminWithoutResult(DfCard::GetCards("S02,H02"));
  Settle();
  EXPECT_TRUE(input->isWaitInput());
  EXPECT_EQ(Selected(), "S02,H02");
  Seconds(3);
  EXPECT_FALSE(input->isWaitInput());
  EXPECT_FALSE(Result());
  EXPECT_EQ(Selected(), "");
}

TEST_F(UserInputProviderSwapTest, ADecisionFromElsewhereClosesAndTheWatchRunsOnHarmlessly) {
  Deal("S03,C04,S05,H05,D05,C08");
  table::GamePlayer inbox(0);
  input->StartSwapFugo(2, player, &inbox, [this] { ++finished; });
  Settle();
  inbox.EnqueueCards(1, DfGame::GetCardsType::SWAP, DfCard::GetCards("S03,C04"));
  // The input notices the queued decision while frames run. It finishes once, and its own result
  // stays empty because the answer came through the inbox.
  Frames(2);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(input->isWaitInput());
  EXPECT_FALSE(Result());
}

TEST_F(UserInputProviderSwapTest, ADecisionAlreadyQueuedClosesTheExchangeAtOnce) {
  Deal("S03,C04,S05,H05,S01,C01,D01,H02");
  table::GamePlayer inbox(0);
  inbox.EnqueueCards(1, DfGame::GetCardsType::SWAP_HINMIN, DfCard::GetCards("H02,D01"));
  input->StartSwapHinmin(2, player, &inbox, false, [this] { ++finished; });
  // No frame has run since the start: the callback is called inside StartSwapHinmin itself, so a
  // caller must be prepared for it before that call returns.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(input->isWaitInput());
  EXPECT_FALSE(swap->isOpen());
}

}  // namespace
}  // namespace daifugo::testing
