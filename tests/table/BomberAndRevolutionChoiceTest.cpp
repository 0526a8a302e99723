// The queen-bomber number window and the revolution question as inputs of the hand: their
// selection limits, buttons, answers, the hide button, the locked hand, and their pictures.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "HandFixture.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Widget.h"
#include "table/ButtonBomberSelect.h"
#include "table/ButtonInGame.h"
#include "table/DialogBomberSentaku.h"
#include "table/DialogKakumeiSentaku.h"
#include "table/GamePlayer.h"
#include "table/UserInputProviderBomber.h"
#include "table/UserInputProviderKakumeiSentaku.h"

namespace daifugo::testing {
namespace {

// Drives the two special questions of the hand through the input object: a test starts one,
// presses buttons or lets the timer run, then reads the answer back from the input. The bomber
// window answers with a list of cards that is taken once, while the revolution question leaves a
// value that stays until it is overwritten. Both lock the hand while they wait, and both can also
// be ended by a decision arriving in a GamePlayer inbox, which leaves no local answer. The picture
// tests compare the rendered frame with stored images.
const std::string kGoldenDir = std::string(DAIFUGO_SOURCE_DIR) + "/tests/table/golden/";

class SpecialChoiceTest : public HandFixture {
 protected:
  // Each dialog is hung on its provider here, before a test starts an input, because the providers
  // open the dialogs through these pointers. The ten dealt cards give the lock checks something to
  // darken.
  SpecialChoiceTest() {
    engine::Object* bomberRoot = engine::Object::Create("Bomber", uiRootObject);
    bomber = DialogBomberSentaku::Build(*bomberRoot);
    input->providerBomber->dialog = bomber;
    engine::Object* kakumeiRoot = engine::Object::Create("Kakumei", uiRootObject);
    kakumei = DialogKakumeiSentaku::Build(*kakumeiRoot, balloon);
    input->providerKakumei->dialog = kakumei;
    Deal("S03,C04,S05,H05,D05,C08,D08,S10,H12,S01");
  }

  // Goes through the driver by object path, so the button is really pressed and not just its
  // handler called. The extra frame lets the press take effect before the selection is read. A
  // failed assertion leaves only this helper, not the calling test.
  void Click(const std::string& caption) {
    ASSERT_TRUE(driver->PressButton("UIRoot/Bomber/Window/Numbers/Number" + caption)) << caption;
    Frames(1);
  }
  // The captions of the selected number buttons.
  std::string Chosen() const {
    std::string text;
    for (const auto& b : bomber->buttonBombers) {
      if (!b->selected()) continue;
      if (!text.empty()) text.push_back(',');
      // Cuts the six letters of "Number" off the object name, so "NumberJK" gives "JK".
      text.append(b->object().name().substr(6));
    }
    return text;
  }
  // Discard enabled (S) or disabled (s), pass (P), cancel (C).
  std::string Buttons() const {
    std::string shown;
    // An inactive discard button adds no letter at all, which tells hidden apart from disabled.
    if (bomber->buttonSuteru->object().activeSelf())
      shown += bomber->buttonSuteru->button->isEnabled() ? 'S' : 's';
    if (Shown(bomber->buttonPass)) shown += 'P';
    if (Shown(bomber->buttonCancel)) shown += 'C';
    return shown;
  }
  // Reading also clears: a second call gives nullopt. An empty list is a real answer, namely a
  // pass, so callers must tell it from nullopt.
  std::optional<UserInput::Cards> BomberResult() {
    return input->ClearResult(DfGame::GetCardsType::_12BOMBER);
  }

  DialogBomberSentaku* bomber = nullptr;
  DialogKakumeiSentaku* kakumei = nullptr;
};

// With a limit of 1, clicking 9 drops the 3. With a limit of 2, K is ignored while 3 and 9 are
// chosen, and is accepted once a click on 3 has freed a place.
TEST_F(SpecialChoiceTest, ALimitOfOneMovesTheChoiceAndALargerLimitRefusesOneMore) {
  input->StartBomber(1, nullptr);
  Frames(2);
  EXPECT_EQ(bomber->label->text(), "捨てる数字を[ffff00]1個[ffffff]まで選んでください。");
  Click("3");
  Click("9");
  EXPECT_EQ(Chosen(), "9");
  // Ends the first input, so the second one starts from a closed window.
  bomber->OnButtonPass();

  input->StartBomber(2, nullptr);
  Frames(2);
  EXPECT_EQ(Chosen(), "") << "every number is deselected when the window opens";
  Click("3");
  Click("9");
  Click("K");
  EXPECT_EQ(Chosen(), "3,9");
  Click("3");
  Click("K");
  EXPECT_EQ(Chosen(), "9,K");
}

// Pass and cancel share the role of the second button: no selection gives "sP", one number gives
// "SC". Cancel only empties the selection and keeps the window open, so the buttons return to
// "sP".
TEST_F(SpecialChoiceTest, PassOrCancelFollowTheSelectionAndDiscardIsEnabledWithIt) {
  input->StartBomber(2, nullptr);
  Frames(2);
  EXPECT_EQ(Buttons(), "sP");
  Click("5");
  EXPECT_EQ(Buttons(), "SC");
  bomber->OnButtonCancel();
  EXPECT_EQ(Chosen(), "");
  EXPECT_EQ(Buttons(), "sP");
}

TEST_F(SpecialChoiceTest, TheAnswersOfTheBomberWindow) {
  input->StartBomber(3, nullptr);
  Frames(2);
  EXPECT_TRUE(input->isWaitInput());
  EXPECT_EQ(Touchable(), "") << "the hand is locked";
  EXPECT_TRUE(Dark("S10"));
  // Clicked in the reverse of button order, so the result below shows that the click order does
  // not matter.
  Click("JK");
  Click("Q");
  bomber->OnButtonSuteru();
  EXPECT_FALSE(input->isWaitInput());
  EXPECT_FALSE(bomber->object().activeSelf());
  EXPECT_FALSE(Dark("S10"));
  auto result = BomberResult();
  ASSERT_TRUE(result);
  ASSERT_EQ(result->size(), 2u);
  EXPECT_EQ((*result)[0], DfCard::GetCard("S12")) << "numbers in button order, as spades";
  EXPECT_TRUE((*result)[1]->isJK());
  EXPECT_FALSE(BomberResult()) << "taken once";

  input->StartBomber(1, nullptr);
  bomber->OnButtonPass();
  result = BomberResult();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->empty());
}

// Running out of time counts as discarding what is selected: no number gives an empty list, the 7
// alone gives one card. In both cases an answer is present.
TEST_F(SpecialChoiceTest, TimeUpNamesTheNumbersSelectedAtThatMoment) {
  struct Case {
    std::vector<std::string> clicks;
    size_t named;
  };
  const Case cases[] = {{{}, 0}, {{"7"}, 1}};
  for (const Case& c : cases) {
    // The limit is set before the start and is short, so the 1.5 seconds below surely pass it.
    input->actionTimer->time = 1;
    input->StartBomber(2, nullptr);
    Frames(1);
    for (const std::string& caption : c.clicks) Click(caption);
    Seconds(1.5);
    EXPECT_FALSE(input->isWaitInput());
    const auto result = BomberResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), c.named);
  }
}

// The 7 is selected when the decision arrives in the inbox, yet the closing window must not hand
// it over as a second answer.
TEST_F(SpecialChoiceTest, ADecisionFromElsewhereLeavesNoBomberAnswerBehind) {
  table::GamePlayer inbox(0);
  input->StartBomber(2, &inbox);
  Frames(1);
  Click("7");
  inbox.EnqueueCards(1, DfGame::GetCardsType::_12BOMBER, DfCard::GetCards("S07"));
  Frames(2);
  EXPECT_FALSE(input->isWaitInput());
  EXPECT_FALSE(bomber->object().activeSelf());
  EXPECT_FALSE(BomberResult());
}

TEST_F(SpecialChoiceTest, HoldingTheHideButtonShowsTheTable) {
  input->StartBomber(2, nullptr);
  Frames(2);
  auto* hide = bomber->buttonHide->GetComponent<engine::ui::Widget>();
  const auto at = engine::ui::UiTestDriver::ScreenPointOf(*bomber->buttonHide);
  ASSERT_TRUE(at);
  ui->input().InjectDown(*at);
  Frames(1);
  EXPECT_FALSE(bomber->windowRoot->activeSelf());
  // The button turns transparent but keeps following the finger: the release at the same point
  // brings the window and the button back.
  EXPECT_FLOAT_EQ(hide->alpha(), 0);
  EXPECT_TRUE(bomber->isOpen()) << "the window stays open";
  ui->input().InjectUp(*at);
  Frames(1);
  EXPECT_TRUE(bomber->windowRoot->activeSelf());
  EXPECT_FLOAT_EQ(hide->alpha(), 1);
}

// Both buttons and the timer end the question the same way, closing it and hiding the balloon.
// Running out of time counts as yes.
TEST_F(SpecialChoiceTest, TheRevolutionQuestionsAnswers) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    UserInput::KakumeiSentaku expected;
  };
  const Case cases[] = {
      {"yes", [&] { kakumei->OnButtonYes(); }, UserInput::KakumeiSentaku::Yes},
      {"no", [&] { kakumei->OnButtonNo(); }, UserInput::KakumeiSentaku::No},
      {"time-up", [&] { Seconds(1.5); }, UserInput::KakumeiSentaku::Yes},
  };
  for (const Case& c : cases) {
    // The answer stays in the input after a question, so it is put back to Thinking before each
    // case. Otherwise the value of the previous case could pass for a new one.
    input->kaumeiSentaku(UserInput::KakumeiSentaku::Thinking);
    input->actionTimer->time = 1;
    input->StartKakumeiSentaku(nullptr);
    Frames(8);
    EXPECT_EQ(balloon->message->text(), "革命しますか？");
    EXPECT_TRUE(kakumei->buttonYes->activeSelf());
    EXPECT_EQ(Touchable(), "") << c.name;
    c.answer();
    EXPECT_EQ(input->kaumeiSentaku(), c.expected) << c.name;
    EXPECT_FALSE(input->isWaitInput()) << c.name;
    EXPECT_FALSE(kakumei->buttonYes->activeSelf()) << c.name;
    EXPECT_FALSE(balloon->object().activeSelf()) << c.name;
  }
}

TEST_F(SpecialChoiceTest, ADecisionFromElsewhereLeavesNoRevolutionAnswerBehind) {
  table::GamePlayer inbox(0);
  input->StartKakumeiSentaku(&inbox);
  Frames(1);
  inbox.EnqueueActionPass(1);
  Frames(2);
  EXPECT_FALSE(input->isWaitInput());
  // Thinking is the unanswered state, so a caller can see that the player did not decide here.
  EXPECT_EQ(input->kaumeiSentaku(), UserInput::KakumeiSentaku::Thinking);
}

TEST_F(SpecialChoiceTest, PictureOfTheBomberWindow) {
  // The picture holds Japanese text, so without a suitable font the comparison is skipped instead
  // of failing.
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no CJK font";
  LayFelt();
  input->StartBomber(2, nullptr);
  Frames(2);
  Click("8");
  Click("A");
  Settle();  // the locked hand has darkened
  ui->Render();
  ExpectLikeGolden(display.frame(), kGoldenDir, "bomber_window.png");
}

TEST_F(SpecialChoiceTest, PictureOfTheRevolutionQuestion) {
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no CJK font";
  LayFelt();
  input->StartKakumeiSentaku(nullptr);
  Settle();
  ui->Render();
  ExpectLikeGolden(display.frame(), kGoldenDir, "revolution_question.png");
}

}  // namespace
}  // namespace daifugo::testing
