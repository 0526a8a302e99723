// The hand input's touches on a dealt hand: selection, slides, taps on the selection, drags
// and their threshold, the spectator's table and the hub's results.
#include <gtest/gtest.h>

#include "HandFixture.h"
#include "table/UserInputDrag.h"

namespace daifugo::testing {
namespace {

// Touches go through Down, MoveTo and Up at the screen position of a named card, and the outcome
// is read from the selection, the card offsets or the action reported by the hub. Tests that need
// a legal meld put one on the field before StartTurn, because the field decides which cards may be
// selected.
class UserInputTest : public HandFixture {
 protected:
  UserInputTest() { Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01"); }

  // A swipe of (dx, dy) screen pixels that starts and ends on the card.
  void Swipe(const std::string& name, float dx, float dy) {
    // The finger is still down afterwards, so the caller can look at a drag in progress and must
    // lift it itself.
    const engine::Vec2f p = PointOn(name);
    Down(p);
    MoveTo({p.x + dx, p.y + dy});
  }
  void StartTurn() { input->StartInputAction(game, player, nullptr); }
  const DfMeld* Answer(DfGame::Action* action = nullptr) {
    // GetAction hands the meld back through this reference. It starts as null, so an answer
    // without a meld returns null.
    const DfMeld* meld = nullptr;
    const DfGame::Action a = input->GetAction(meld);
    if (action) *action = a;
    return meld;
  }
};

TEST_F(UserInputTest, TouchesSelectAndATapOnTheSelectionClearsAllOfIt) {
  Tap("S05");
  Tap("C08");
  EXPECT_EQ(Selected(), "S05,C08");
  EXPECT_FLOAT_EQ(InputOf("S05")->offsetY(), 60) << "selected cards stand raised";
  Tap("C08");  // the card last touched, which the spread leaves in place
  EXPECT_EQ(Selected(), "");
  EXPECT_FLOAT_EQ(InputOf("S05")->offsetY(), 0);
}

TEST_F(UserInputTest, ATouchedSelectedCardSpreadsItsNeighbours) {
  const engine::Vec2f p = PointOn("S05");
  Down(p);
  // The touched card stays where it is; the card to its left moves by -20 and those to its right
  // by +20, as far as S01 at the end of the hand.
  EXPECT_FLOAT_EQ(InputOf("C04")->offsetX, -20);
  EXPECT_FLOAT_EQ(InputOf("S05")->offsetX, 0);
  EXPECT_FLOAT_EQ(InputOf("H05")->offsetX, 20);
  EXPECT_FLOAT_EQ(InputOf("S01")->offsetX, 20);
  Up(p);
}

TEST_F(UserInputTest, SlidingAcrossTheHandSelectsEachCardWithItsSound) {
  // Sounds logged earlier are dropped, so the count of four stands for the four cards crossed.
  audio.ClearLog();
  Down(PointOn("S05"));
  MoveTo(PointOn("H05"));
  MoveTo(PointOn("D05"));
  MoveTo(PointOn("C08"));
  Up(PointOn("C08"));
  Settle();
  EXPECT_EQ(Selected(), "S05,H05,D05,C08");
  EXPECT_EQ(TouchSounds(), 4);
}

TEST_F(UserInputTest, TouchingACardThatMayNotBeSelectedDeselectsEverything) {
  FieldHolds("S04,H04", DfMeld::Type::PAIR);
  StartTurn();
  Tap("C08");
  // The field needs a pair and D08 is the one partner for C08, so a single tap selects both. S03
  // has no partner and goes dark.
  EXPECT_EQ(Selected(), "C08,D08");
  ASSERT_TRUE(Dark("S03"));
  Tap("S03");
  EXPECT_EQ(Selected(), "");
}

TEST_F(UserInputTest, ADragStartsOnlyOnAnUpwardSwipeOverTheSameCardOfAPlayableSelection) {
  struct Case {
    const char* name;
    const char* selectFirst;  // the card tapped before the swipe
    float dx, dy;
    bool drags;
  };
  // Each swipe starts on a selected single that may be played. Moving up 20 starts a drag and 5
  // does not, while (8, 7) fails because the sideways part is larger than the upward part.
  const Case cases[] = {
      {"upward swipe over a legal single", "S10", 0, 20, true},
      {"too short", "S10", 0, 5, false},
      {"more sideways than up", "S10", 8, 7, false},
      {"downward", "S10", 0, -20, false},
  };
  for (const Case& c : cases) {
    StartTurn();
    Tap(c.selectFirst);
    Swipe(c.selectFirst, c.dx, c.dy);
    EXPECT_EQ(input->drag->dragging(), c.drags) << c.name;
    Up(PointOn(c.selectFirst));
    // The drag and the selection are both cleared, so a case that did start a drag leaves nothing
    // behind for the next one.
    input->drag->Clear();
    action->OnCancel();
    Settle();
  }
}

TEST_F(UserInputTest, ASwipeThatLeavesTheCardOrAnUnplayableSelectionStartsNoDrag) {
  FieldHolds("S04,H04", DfMeld::Type::PAIR);
  StartTurn();
  Tap("S05");  // one card of two possible pairs: not playable yet
  ASSERT_EQ(Selected(), "S05");
  // A swipe of 30 is longer than the 20 that starts a drag for a playable selection, so here it is
  // the incomplete pair that prevents it.
  Swipe("S05", 0, 30);
  EXPECT_FALSE(input->drag->dragging());
  Up(PointOn("S05"));
  Settle();

  Tap("C08");  // completed to C08 D08
  const engine::Vec2f p = PointOn("C08");
  Down(p);
  // C08 and D08 are playable now, but the finger reaches S10 in one move, so the swipe does not
  // stay over the card it began on.
  MoveTo(PointOn("S10"));  // slid onto another card in the same report
  EXPECT_FALSE(input->drag->dragging());
  Up(PointOn("S10"));
}

TEST_F(UserInputTest, DraggedCardsReleasedHighArePlayed) {
  FieldHolds("S04,H04", DfMeld::Type::PAIR);
  StartTurn();
  Tap("C08");
  Swipe("C08", 0, 20);
  ASSERT_TRUE(input->drag->dragging());
  MoveTo({320, 700});
  // The dragged cards get time to reach the finger, since the release is judged by where the cards
  // are.
  Settle();
  Up({320, 700});
  DfGame::Action a;
  const DfMeld* meld = Answer(&a);
  EXPECT_EQ(a, DfGame::Action::MELD);
  ASSERT_NE(meld, nullptr);
  EXPECT_EQ(Names(meld->cards.ToVector()), "C08,D08");
  EXPECT_FALSE(input->isWaitInput());
}

TEST_F(UserInputTest, DraggedCardsReleasedLowFallBackAndClearTheSelection) {
  FieldHolds("S04,H04", DfMeld::Type::PAIR);
  StartTurn();
  Tap("C08");
  Swipe("C08", 0, 20);
  ASSERT_TRUE(input->drag->dragging());
  const engine::Vec2f p = PointOn("C08");
  MoveTo({p.x, p.y - 80});  // the cards stay below the line
  Settle();
  Up({p.x, p.y - 80});
  Settle();
  DfGame::Action a;
  Answer(&a);
  // THINKING means that no answer was given: the turn goes on and the player can select again.
  EXPECT_EQ(a, DfGame::Action::THINKING);
  EXPECT_TRUE(input->isWaitInput());
  EXPECT_EQ(Selected(), "");
}

TEST_F(UserInputTest, TheMiddleDraggedCardDecidesAndExactly100DoesNotPlay) {
  struct Case {
    float y;
    bool drop;
  };
  // The height must be above 100, so 100 itself falls back and 100.5 plays.
  const Case cases[] = {{100, false}, {100.5f, true}, {99, false}};
  for (const Case& c : cases) {
    InputOf("C08")->isFocus(true);
    InputOf("D08")->isFocus(true);
    bool dropped = false;
    int finished = 0;
    input->drag->StartDrag(input->cardInputs(), [&](bool drop) {
      dropped = drop;
      ++finished;
    });
    ASSERT_EQ(input->drag->cardDrags.size(), 2u);
    // Of two dragged cards the second counts as the middle one. The first is put at 500, far above
    // the line, so a check of the wrong card would make the cases at 100 and 99 fail.
    InputOf("C08")->object().SetLocalPosition({0, 500, 0});  // the left card does not count
    InputOf("D08")->object().SetLocalPosition({0, c.y, 0});
    input->drag->_OnFingerUp({});
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(dropped, c.drop) << c.y;
    EXPECT_FALSE(input->drag->dragging());
  }
}

// Three cards are being dragged when the pair leaves the hand. S10 stays in the drag, and the ten
// dealt cards become eight.
TEST_F(UserInputTest, RemovingAMeldDuringADragTakesItsCardsOutOfTheDrag) {
  InputOf("C08")->isFocus(true);
  InputOf("D08")->isFocus(true);
  InputOf("S10")->isFocus(true);
  input->drag->StartDrag(input->cardInputs(), nullptr);
  DfMeld meld;
  meld.type = DfMeld::Type::PAIR;
  meld.addCard(DfCard::GetCard("C08"));
  meld.addCard(DfCard::GetCard("D08"));
  input->Remove(meld);
  Frames(1);
  ASSERT_EQ(input->drag->cardDrags.size(), 1u);
  EXPECT_EQ(input->drag->cardDrags[0]->card(), DfCard::GetCard("S10"));
  EXPECT_EQ(input->cardInputs().size(), 8u);
}

TEST_F(UserInputTest, ASpectatorsTableHasNoCardInputs) {
  // The point is taken while the card can still be found, because Init(false) empties the card
  // inputs.
  const engine::Vec2f p = PointOn("S10");
  input->Init(false);
  Frames(1);
  EXPECT_TRUE(input->cardInputs().empty());
  Down(p);
  EXPECT_EQ(Selected(), "");
}

TEST_F(UserInputTest, NothingHappensWhileNotInitialized) {
  input->initialized = false;
  Tap("S10");
  EXPECT_EQ(Selected(), "");
}

TEST_F(UserInputTest, AFinishedCardChoiceIsTakenOnce) {
  // The count is 1, so one tap completes the selection and the result can be submitted at once.
  input->StartWatasu(1, false, nullptr);
  Tap("S10");
  watashi->OnWatasu();
  const auto first = input->ClearResult(DfGame::GetCardsType::_7WATASHI);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(Names(*first), "S10");
  EXPECT_FALSE(input->ClearResult(DfGame::GetCardsType::_7WATASHI).has_value());
}

}  // namespace
}  // namespace daifugo::testing
