// The 7-pass and 10-discard input: exact and manual mode, their buttons and time-up answers.
#include <gtest/gtest.h>

#include "HandFixture.h"

namespace daifugo::testing {
namespace {

// Each test gets the same ten cards from the constructor, sorted from weak to strong, which is why
// time-up answers begin with S03 and C04. StartWatasu and StartSuteru take the count and the
// manual flag; exact mode demands the full count, manual mode accepts fewer cards or none.
class UserInputProviderWatashiTest : public HandFixture {
 protected:
  UserInputProviderWatashiTest() { Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01"); }
  std::optional<UserInput::Cards> Result() {
    return input->ClearResult(DfGame::GetCardsType::_7WATASHI);
  }
  // Which of pass, cancel, give and discard are shown, as "PCWS" letters.
  std::string Buttons() const {
    std::string shown;
    if (Shown(watashi->buttonPass)) shown += 'P';
    if (Shown(watashi->buttonCancel)) shown += 'C';
    if (Shown(watashi->buttonWatasu)) shown += 'W';
    if (Shown(watashi->buttonSuteru)) shown += 'S';
    return shown;
  }
  // The next input starts with half a second left in the bank.
  void AlmostEmptyBank() { input->actionTimer->time = 0.5f; }
};

TEST_F(UserInputProviderWatashiTest, ButtonsByModeAndSelection) {
  struct Case {
    bool suteru, manual;
    const char* select;
    const char* buttons;
  };
  // All cases ask for two cards. In exact mode one card offers cancel alone and the second adds
  // the action button. In manual mode one card is already enough to act, and pass shows while
  // nothing is selected.
  const Case cases[] = {
      {false, false, "", ""}, {false, false, "S10", "C"}, {false, false, "S10,H12", "CW"},
      {false, true, "", "P"}, {false, true, "S10", "CW"}, {true, false, "S10,H12", "CS"},
      {true, true, "", "P"},  {true, true, "H12", "CS"},
  };
  for (const Case& c : cases) {
    if (c.suteru) {
      input->StartSuteru(2, c.manual, nullptr);
    } else {
      input->StartWatasu(2, c.manual, nullptr);
    }
    Settle();
    for (const DfCard* card : *c.select ? DfCard::GetCards(c.select) : UserInput::Cards{}) {
      Tap(card->ToString());
    }
    EXPECT_EQ(Buttons(), c.buttons) << c.suteru << c.manual << " " << c.select;
    // Cancel empties the selection and Finish closes the input without an answer, so the next case
    // starts from an idle hand.
    watashi->OnCancel();
    watashi->Finish();
    Settle();
  }
}

TEST_F(UserInputProviderWatashiTest, ExactModeDarkensTheRestOnceTheCountIsSelected) {
  input->StartWatasu(2, false, nullptr);
  Settle();
  EXPECT_EQ(balloon->message->text(), "渡すカードを２枚\r\n選んでください。");
  Tap("S10");
  Tap("H12");
  EXPECT_EQ(Touchable(), "S10,H12");
  EXPECT_TRUE(Dark("S03"));
  watashi->OnWatasu();
  const auto result = Result();
  ASSERT_TRUE(result);
  EXPECT_EQ(Names(*result), "S10,H12");
  EXPECT_FALSE(Dark("S03")) << "the idle hand is open again";
}

TEST_F(UserInputProviderWatashiTest, TimeUpAnswers) {
  struct Case {
    bool manual;
    int num;
    const char* select;
    const char* answer;
  };
  // Exact mode keeps S10 and adds the weakest cards until it has three. Manual mode answers with
  // the selection as it stands, and an empty one still counts as an answer.
  const Case cases[] = {
      {false, 3, "S10", "S10,S03,C04"},
      {true, 2, "", ""},
      {true, 2, "H12", "H12"},
  };
  for (const Case& c : cases) {
    // The card is tapped before the input starts, so these cases also rely on a fitting earlier
    // selection being carried over.
    if (*c.select) Tap(c.select);
    AlmostEmptyBank();
    input->StartWatasu(c.num, c.manual, nullptr);
    Seconds(1);
    const auto result = Result();
    ASSERT_TRUE(result) << c.select;
    EXPECT_EQ(Names(*result), c.answer);
    EXPECT_FALSE(input->isWaitInput());
    EXPECT_EQ(Buttons(), "");
    // The cards are deselected directly, since the input has already closed and a leftover
    // selection would carry into the next case.
    for (CardInput* i : input->cardInputs()) i->isFocus(false);
    Settle();
  }
}

TEST_F(UserInputProviderWatashiTest, ManualPassGivesNothing) {
  input->StartWatasu(2, true, nullptr);
  Settle();
  watashi->OnPass();
  const auto result = Result();
  // A pass is a result holding an empty list, which differs from no result at all.
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->empty());
}

// Three cards are selected where two are asked for. Starting a pass drops them all, while starting
// a discard leaves them until the next touch.
TEST_F(UserInputProviderWatashiTest, APassDeselectsAnOversizedSelectionButADiscardKeepsIt) {
  Tap("S03");
  Tap("C04");
  Tap("S05");
  input->StartWatasu(2, false, nullptr);
  Settle();
  EXPECT_EQ(Selected(), "");
  watashi->Finish();
  Settle();

  Tap("S03");
  Tap("C04");
  Tap("S05");
  input->StartSuteru(2, false, nullptr);
  Settle();
  EXPECT_EQ(Selected(), "S03,C04,S05");
  Tap("H12");  // k > n: every card is deselected and darkened
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Touchable(), "");
}

}  // namespace
}  // namespace daifugo::testing
