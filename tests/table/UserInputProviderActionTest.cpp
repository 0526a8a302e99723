// The turn input on a dealt hand: which cards may be touched, the completion of a selection,
// the buttons, every answer and the automatic pass.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "HandFixture.h"
#include "engine/Device.h"
#include "engine/render/FontLibrary.h"
#include "table/GamePlayer.h"
#include "table/Timer.h"

namespace daifugo::testing {
namespace {

class UserInputProviderActionTest : public HandFixture {
 protected:
  void StartTurn(table::GamePlayer* inbox = nullptr) {
    // Without an inbox, the turn can end only through the player, the clock or the automatic pass.
    // Settling lets the opening movement finish before a test taps.
    input->StartInputAction(game, player, inbox);
    Settle();
  }
  DfGame::Action Answer(std::string* cards = nullptr) {
    // GetAction fills the pointer for a meld. It starts as null, so an answer without cards comes
    // back as an empty string.
    const DfMeld* meld = nullptr;
    const DfGame::Action a = input->GetAction(meld);
    if (cards) *cards = meld ? Names(meld->cards.ToVector()) : "";
    return a;
  }
  // Which of play, pass and cancel are shown, as "DPC" letters.
  std::string Buttons() const {
    // The letters are added in a fixed order, so a test can compare the whole set of buttons with
    // one string.
    std::string shown;
    if (Shown(action->buttonDasu)) shown += 'D';
    if (Shown(action->buttonPass)) shown += 'P';
    if (Shown(action->buttonCancel)) shown += 'C';
    return shown;
  }
};

TEST_F(UserInputProviderActionTest, APairOnTheFieldCompletesOrNarrowsTheSelection) {
  Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
  FieldHolds("S04,H04", DfMeld::Type::PAIR);
  StartTurn();
  // Only ranks above 4 that occur at least twice can form a pair, which leaves the fives and the
  // eights. S10, H12 and S01 are higher but stand alone.
  EXPECT_EQ(Touchable(), "S05,H05,D05,C08,D08");
  EXPECT_EQ(Buttons(), "P");

  Tap("C08");  // only one legal pair holds it
  EXPECT_EQ(Selected(), "C08,D08");
  EXPECT_EQ(Buttons(), "DC");

  action->OnCancel();
  Settle();
  EXPECT_EQ(Buttons(), "P");
  // S05 can go with H05 or D05, so the choice is left to the player. The play button stays hidden
  // until the selection is legal, and cancel takes the place of pass.
  Tap("S05");  // two legal pairs hold it: nothing is added
  EXPECT_EQ(Selected(), "S05");
  EXPECT_EQ(Touchable(), "S05,H05,D05");
  EXPECT_TRUE(Dark("C08"));
  EXPECT_FALSE(Dark("D05"));
  EXPECT_EQ(Buttons(), "C");
}

TEST_F(UserInputProviderActionTest, ASequenceOnTheFieldIsCompletedFromOneCard) {
  Deal("S03,S04,H04,S05,S06,C09,H11");
  FieldHolds("H03,H04,H05", DfMeld::Type::SEQ);
  game.field.back().cards = DfCard::GetCards("H03,H04,H05");
  StartTurn();
  // S04, S05, S06 is the one run with this card that beats the field. S03, S04, S05 starts no
  // higher than H03, and H04 has no H05 to follow it.
  Tap("S04");
  EXPECT_EQ(Selected(), "S04,S05,S06");
  EXPECT_EQ(Buttons(), "DC");
}

TEST_F(UserInputProviderActionTest, OnAnEmptyFieldASingleIsPlayableAndPairsStayOpen) {
  Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
  StartTurn();
  // An empty field must be opened, so there is no pass button even before anything is selected.
  EXPECT_EQ(Buttons(), "");
  Tap("H05");
  // The single is legal as it stands, so nothing is added, and the other fives remain touchable
  // for a player who wants a pair or more.
  EXPECT_EQ(Selected(), "H05");
  EXPECT_EQ(Buttons(), "DC");
  EXPECT_EQ(Touchable(), "S05,H05,D05");
}

TEST_F(UserInputProviderActionTest, TimeUpAnswers) {
  struct Case {
    const char* name;
    const char* field;  // a pair, or empty
    const char* select;
    DfGame::Action action;
    const char* cards;
  };
  // A legal selection is played when the time is up, and C08 counts as one because the tap
  // completes it to a pair. A partial selection is dropped and the turn passes, even though S05
  // could have become a pair. With nothing selected on an empty field a card must still be played,
  // so the lowest goes.
  const Case cases[] = {
      {"empty field, nothing selected: the lowest single", "", "", DfGame::Action::MELD, "S03"},
      {"empty field, a legal meld selected", "", "S10", DfGame::Action::MELD, "S10"},
      {"a pair on the field, a partial selection", "S04,H04", "S05", DfGame::Action::PASS, ""},
      {"a pair on the field, a legal pair", "S04,H04", "C08", DfGame::Action::MELD, "C08,D08"},
  };
  for (const Case& c : cases) {
    game.field.clear();
    if (*c.field) FieldHolds(c.field, DfMeld::Type::PAIR);
    // The sprites are looked up through the previous deal, so this has to come before the view is
    // cleared and the next hand is dealt. The frame that follows lets the destruction take effect.
    for (CardSprite* s : hand->GetCards(player.hand)) engine::Object::Destroy(&s->object());
    hand->Clear();
    Frames(1);
    Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
    // A small bank filled again for each case makes the seven seconds below outlast the turn,
    // whatever the case before it used up.
    input->actionTimer->SetTimeAddMax(1);
    input->actionTimer->ResetTimer(true);
    StartTurn();
    if (*c.select) Tap(c.select);
    Seconds(7);
    std::string cards;
    EXPECT_EQ(Answer(&cards), c.action) << c.name;
    EXPECT_EQ(cards, c.cards) << c.name;
    EXPECT_FALSE(input->isWaitInput()) << c.name;
    EXPECT_EQ(Buttons(), "") << c.name;
  }
}

TEST_F(UserInputProviderActionTest, NoLegalMeldPassesAtOnceWithAutomaticPass) {
  Deal("S03,C04,S05");
  // S02 outranks the three cards in the hand and there is no joker, so no single can answer it.
  FieldHolds("S02", DfMeld::Type::SINGLE);
  Config::instance().autoPass = true;
  // The count is compared with its value from before the turn, because other tests may have raised
  // it. A turn that passes by itself must not call the player.
  const int vibrations = engine::Device::vibrationCount();
  StartTurn();
  EXPECT_EQ(Answer(), DfGame::Action::PASS);
  EXPECT_FALSE(input->isWaitInput());
  EXPECT_EQ(engine::Device::vibrationCount(), vibrations);
  EXPECT_FALSE(input->actionTimer->timer->enabled()) << "the bank was stopped again";
  EXPECT_EQ(Buttons(), "");
}

TEST_F(UserInputProviderActionTest, NoLegalMeldWithoutAutomaticPassShowsOnlyPass) {
  Deal("S03,C04,S05");
  FieldHolds("S02", DfMeld::Type::SINGLE);
  StartTurn();
  // With nothing to play the cards go dark and only the button is left. The turn stays open until
  // the player presses it.
  EXPECT_EQ(Touchable(), "");
  EXPECT_TRUE(Dark("S03"));
  EXPECT_EQ(Buttons(), "P");
  action->OnPass();
  EXPECT_EQ(Answer(), DfGame::Action::PASS);
  EXPECT_FALSE(input->isWaitInput());
}

TEST_F(UserInputProviderActionTest, ASelectionMadeBeforeTheTurnSurvivesOnlyWhenExactlyLegal) {
  Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
  FieldHolds("S04,H04", DfMeld::Type::PAIR);
  // These taps come before the turn, when there is no field rule to complete a selection, so both
  // cards of the pair are chosen by hand.
  Tap("C08");
  Tap("D08");
  StartTurn();
  EXPECT_EQ(Selected(), "C08,D08");
  EXPECT_EQ(Buttons(), "DC");
  action->OnDasu();
  std::string cards;
  EXPECT_EQ(Answer(&cards), DfGame::Action::MELD);
  EXPECT_EQ(cards, "C08,D08");

  // A five and a ten form no pair, so the start of the turn clears the whole selection and does
  // not keep a part of it.
  Tap("S05");
  Tap("S10");
  StartTurn();
  EXPECT_EQ(Selected(), "");
}

TEST_F(UserInputProviderActionTest, ADecisionFromElsewhereClosesWithoutAnAnswer) {
  Deal("S03,C04,S05");
  // The same inbox is handed to the turn, which watches it while it waits for the player.
  table::GamePlayer inbox(0);
  StartTurn(&inbox);
  Frames(3);
  EXPECT_TRUE(input->isWaitInput());
  // The decision arrives in the inbox and not through the buttons. The input closes within two
  // frames and leaves its own answer at THINKING, so the move is not given twice.
  inbox.EnqueueActionPass(1);
  Frames(2);
  EXPECT_FALSE(input->isWaitInput());
  EXPECT_EQ(Answer(), DfGame::Action::THINKING);
  action->OnPass();
  EXPECT_EQ(Answer(), DfGame::Action::THINKING) << "the buttons do nothing once closed";
}

TEST_F(UserInputProviderActionTest, PictureOfATurnWithACompletedPair) {
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no CJK font";
  LayFelt();
  Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
  FieldHolds("S04,H04", DfMeld::Type::PAIR);
  StartTurn();
  Tap("C08");
  // The selected cards must be at rest before the UI is rendered, since the comparison takes the
  // frame as it was last drawn.
  Settle();
  ui->Render();
  ExpectLikeGolden(display.frame(), std::string(DAIFUGO_SOURCE_DIR) + "/tests/table/golden/",
                   "turn_pair_selected.png");
}

}  // namespace
}  // namespace daifugo::testing
