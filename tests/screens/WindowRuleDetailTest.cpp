/*
 * Drives the rule screen as a user would, pressing buttons by their path and reading back the
 * rule, the rows and the group buttons. A RuleView opens a WindowRuleDetail for one group; its
 * rows write straight into the fixture's rule, and the view redraws the group's button when the
 * window closes. Help windows open on top and are closed separately. Presses and closings take
 * effect over the following frames, so frames must run before the outcome is looked up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/HelpTexts.h"
#include "foundation/storage/BackwardSwitches.h"
#include "foundation/ui/UiBuild.h"
#include "rules/DfRule.h"
#include "screens/rules/ButtonQuestion.h"
#include "screens/rules/ButtonRule.h"
#include "screens/rules/ButtonRuleOpenDetailBackward.h"
#include "screens/rules/ButtonRuleOpenDetial.h"
#include "screens/rules/ButtonRuleOpenHelp.h"
#include "screens/rules/FieldRulePlayerNum.h"
#include "screens/rules/RuleField.h"
#include "screens/rules/RuleFieldAllottedTime.h"
#include "screens/rules/RuleFieldBool.h"
#include "screens/rules/RuleFieldDropdown.h"
#include "screens/rules/RuleFieldPopup.h"
#include "screens/rules/RuleFieldPopupKaidanTuyosa.h"
#include "screens/rules/RuleView.h"
#include "screens/rules/WindowRuleDetail.h"
#include "screens/rules/WindowRuleHelp.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"

namespace daifugo {
namespace {

// The view is given the fixture's own rule and not a separate result, so the tests read rule_
// directly after pressing a row. The save callback is set before the rule is handed over, and two
// frames run before anything is pressed.
class WindowRuleDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_ = RuleView::Build(*scene_.uiRootObject, "RuleView", 1);
    view_->onSave = [this] { ++saves_; };
    view_->SetRule(rule_);
    scene_.Frames(2);
  }
  WindowRuleDetail* OpenGroup(const char* button) {
    // EXPECT is used because the ASSERT macros need a function that returns void. After a failed
    // press the lookup simply gives null, which the callers assert.
    EXPECT_TRUE(scene_.driver->PressButton(std::string("UIRoot/RuleView/") + button));
    scene_.Frames(2);
    auto* o = engine::Object::Find("UIRoot/WindowRuleDetail");
    return o == nullptr ? nullptr : o->GetComponent<WindowRuleDetail>();
  }
  // Paths are relative to the open detail window. The result says whether the button could be
  // pressed, and the frame that follows lets the press take effect before the caller looks.
  bool Press(const std::string& path) {
    const bool pressed = scene_.driver->PressButton("UIRoot/WindowRuleDetail/" + path);
    scene_.Frames(1);
    return pressed;
  }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  DfRule rule_;
  RuleView* view_ = nullptr;
  int saves_ = 0;
};

TEST_F(WindowRuleDetailTest, RowsWriteTheRuleAndClosingRedrawsTheGroup) {
  WindowRuleDetail* window = OpenGroup("buttonKakumei");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Press("Row_kakumei/Off"));
  EXPECT_FALSE(rule_.kakumei);
  // With kakumei off, the row that depends on it is shown as disabled, though it can still be
  // pressed, as the next step does.
  EXPECT_FALSE(window->row("_777")->title()->isEnable());
  EXPECT_TRUE(scene_.Snapshot("rule_detail_kakumei.png"));
  // Switching the dependent rule on brings its precondition back: kakumei was off and is now on
  // again without its own row being touched.
  ASSERT_TRUE(Press("Row__777/On"));
  EXPECT_TRUE(rule_._777);
  EXPECT_TRUE(rule_.kakumei);
  EXPECT_EQ(view_->button("buttonKakumei")->backSpriteName(), ButtonRule::kMatch);
  // The rule is changed at once but the group's button behind the window still shows the old
  // state; it turns to kNoSelect only after the closing below.
  ASSERT_TRUE(Press("Row_kakumei/Off"));
  EXPECT_EQ(view_->button("buttonKakumei")->backSpriteName(), ButtonRule::kMatch);
  ASSERT_TRUE(Press("ButtonClose"));
  scene_.Frames(1);
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowRuleDetail"), nullptr);
  EXPECT_EQ(view_->button("buttonKakumei")->backSpriteName(), ButtonRule::kNoSelect);
}

TEST_F(WindowRuleDetailTest, DropDownAnswersOnceAndTurnTimeZeroDropsTheSeconds) {
  WindowRuleDetail* window = OpenGroup("buttonGame");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Press("Row_allottedTime/PopupList/ButtonOpen"));
  scene_.Frames(15);  // the opening animation
  auto* dropdown =
      engine::Object::Find("UIRoot/WindowRuleDetail/Row_allottedTime/PopupList/DropdownList")
          ->GetComponent<RuleFieldDropdown>();
  EXPECT_TRUE(dropdown->isOpen());
  // The list opens with its cursor on the rule's current turn time, 60 seconds.
  EXPECT_EQ(dropdown->cursor(), 60);
  EXPECT_TRUE(scene_.Snapshot("rule_detail_dropdown.png"));
  ASSERT_TRUE(Press("Row_allottedTime/PopupList/DropdownList/Grid/Item0"));
  EXPECT_EQ(rule_.allottedTime, 0);
  scene_.Frames(20);  // the closing animation
  EXPECT_FALSE(dropdown->isOpen());
  // A closed list takes no further answer: Choose returns false and the rule keeps 0, not 30.
  EXPECT_FALSE(dropdown->Choose(30));
  EXPECT_EQ(rule_.allottedTime, 0);
  auto* label = engine::Object::Find(
                    "UIRoot/WindowRuleDetail/Row_allottedTime/PopupList/ButtonOpen/Text/Label")
                    ->GetComponent<engine::ui::Label>();
  // With a time of zero the seconds unit makes no sense, so its label turns fully transparent and
  // the value's label moves to the middle, x = 0.
  EXPECT_EQ(label->object().localPosition().x, 0.0f);
  auto* sec =
      engine::Object::Find("UIRoot/WindowRuleDetail/Row_allottedTime/PopupList/ButtonOpen/Sec")
          ->GetComponent<engine::ui::Label>();
  EXPECT_EQ(sec->color().a, 0.0f);
  // A second click while the list opens is dropped; once open, a click closes it without an
  // answer.
  ASSERT_TRUE(Press("Row_ai/PopupList/ButtonOpen"));
  auto* ai = engine::Object::Find("UIRoot/WindowRuleDetail/Row_ai/PopupList/DropdownList")
                 ->GetComponent<RuleFieldDropdown>();
  EXPECT_TRUE(ai->animating());
  // An answer is refused while the opening animation runs as well, so a list accepts one only when
  // it is fully open.
  EXPECT_FALSE(ai->Choose(static_cast<int32_t>(DfRule::EnumAI::Normal)));
  // This press falls into the opening animation and is ignored. If it counted, the list would be
  // closing and not open 15 frames later.
  ASSERT_TRUE(Press("Row_ai/PopupList/ButtonOpen"));
  EXPECT_TRUE(ai->isOpen());
  scene_.Frames(15);
  EXPECT_FALSE(ai->animating());
  EXPECT_TRUE(ai->isOpen());
  ASSERT_TRUE(Press("Row_ai/PopupList/ButtonOpen"));
  EXPECT_TRUE(ai->animating());
  scene_.Frames(20);
  EXPECT_FALSE(ai->isOpen());
  // Opening and closing without a choice leaves the rule as it was.
  EXPECT_EQ(rule_.ai, DfRule::EnumAI::Normal);
  // The game group has its shuffle row as long as no backward switch is set; the last part of the
  // test on row kinds covers the other case.
  EXPECT_NE(window->row("shuffle"), nullptr);
}

TEST_F(WindowRuleDetailTest, ARowTitleShowsItsCaptionAndOpensItsHelpOverTheWindow) {
  ASSERT_NE(OpenGroup("buttonShibari"), nullptr);
  EXPECT_EQ(
      engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowRuleDetail/Row_shibariGeki/Title/Text"),
      "激しばり");
  ASSERT_TRUE(Press("Row_shibariGeki/Title"));
  scene_.Frames(5);
  auto* help = engine::Object::Find("UIRoot/WindowRuleHelp");
  ASSERT_NE(help, nullptr);
  // The message is looked up by the row's rule name, while the title below comes from the row's
  // caption.
  EXPECT_EQ(help->GetComponent<WindowRuleHelp>()->mesasge(),
            HelpTexts::BuiltIn().GetText("shibariGeki"));
  EXPECT_EQ(help->GetComponent<WindowRuleHelp>()->titleText(), "激しばり");
  EXPECT_TRUE(scene_.Snapshot("rule_help.png"));
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowRuleHelp/ButtonClose"));
  scene_.Frames(1);
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowRuleHelp"), nullptr);
  // Closing the help removes only the help; the window beneath stays open for further changes.
  EXPECT_NE(engine::Object::Find("UIRoot/WindowRuleDetail"), nullptr);
}

TEST_F(WindowRuleDetailTest, ReadOnlyViewIgnoresRowClicks) {
  // The second rule is the one compared against and differs only in _777; the false makes the view
  // read-only. That is why the _777 row below is marked as unequal and the _666 row as equal.
  DfRule mine;
  mine._777 = true;
  view_->SetRule(rule_, mine, false);
  WindowRuleDetail* window = OpenGroup("buttonKakumei");
  ASSERT_NE(window, nullptr);
  // The results of both presses are ignored on purpose: it does not matter whether a read-only
  // button can be pressed, only that the rule stays the same.
  Press("Row_kakumei/Off");
  Press("Row_kakumeiGaeshi/PopupList/ButtonOpen");
  EXPECT_TRUE(rule_.kakumei);
  EXPECT_FALSE(window->row("_777")->title()->isEqual());
  EXPECT_TRUE(window->row("_666")->title()->isEqual());
  EXPECT_TRUE(scene_.Snapshot("rule_detail_readonly.png"));
}

}  // namespace
}  // namespace daifugo

namespace daifugo {
namespace {

TEST_F(WindowRuleDetailTest, RowsAndButtonsAreTheirKindsAndTheGameGroupFollowsTheSwitch) {
  WindowRuleDetail* game = OpenGroup("buttonGame");
  ASSERT_NE(game, nullptr);
  // row() returns the common base type, so the casts check which kind of row was built: one for
  // the turn time, a popup for a choice, and a bool row for on and off.
  EXPECT_NE(dynamic_cast<RuleFieldAllottedTime*>(game->row("allottedTime")), nullptr);
  EXPECT_NE(dynamic_cast<RuleFieldPopup*>(game->row("ai")), nullptr);
  EXPECT_NE(dynamic_cast<RuleFieldBool*>(game->row("passOnce")), nullptr);
  auto* help = engine::Object::Find("UIRoot/WindowRuleDetail/Row_ai/Title")
                   ->GetComponent<ButtonRuleOpenHelp>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->paramName, "ai");
  // The help button carries the row's caption as its title, so both must be the same text.
  EXPECT_EQ(help->spriteName,
            engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowRuleDetail/Row_ai/Title/Text"));
  game->OnButtonClose();
  // The frame completes the closing, so the next lookup by the same path finds the new group's
  // window and not this one.
  scene_.Frames(1);
  WindowRuleDetail* kaidan = OpenGroup("buttonKaidan");
  ASSERT_NE(kaidan, nullptr);
  EXPECT_NE(dynamic_cast<RuleFieldPopupKaidanTuyosa*>(kaidan->row("kaidanKouka")), nullptr);
  kaidan->OnButtonClose();
  scene_.Frames(1);

  // Groups open through their ButtonRuleOpenDetial; only the game group carries the backward
  // window, which drops the shuffle row while the server's switch holds.
  EXPECT_EQ(engine::Object::Find("UIRoot/RuleView/buttonKakumei")
                ->GetComponent<ButtonRuleOpenDetailBackward>(),
            nullptr);
  EXPECT_EQ(
      engine::Object::Find("UIRoot/RuleView/buttonReset")->GetComponent<ButtonRuleOpenDetial>(),
      nullptr);
  // The switch is given an end one hour ahead, so it holds while the second view is built.
  BackwardSwitches::SetBackward(
      {{"choose_shuffle", BackwardSwitches::Clock::now() + std::chrono::hours(1)}});
  RuleView* old = RuleView::Build(*scene_.uiRootObject, "Old", 1);
  old->onSave = [] {};
  old->SetRule(rule_, rule_, false);
  // The switch is cleared before the window is opened, yet the backward window still appears: the
  // button settled on its window when the view was built and given its rule, not at the click.
  BackwardSwitches::SetBackward({});
  auto* open = engine::Object::Find("UIRoot/Old/buttonGame")->GetComponent<ButtonRuleOpenDetial>();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->windowDetail, ButtonRuleOpenDetial::kWindowDetailBackward);
  WindowRuleDetail* backward = open->OnClick();
  ASSERT_NE(backward, nullptr);
  EXPECT_EQ(backward->row("shuffle"), nullptr);
  // The sprite name ends in the number of players, so four players would give settei_txt_4.
  EXPECT_EQ(old->playerNum()->spriteName(), "settei_txt_" + std::to_string(rule_.playerNum));
}

TEST_F(WindowRuleDetailTest, AQuestionButtonClicksItsRowTitlesHelpOrOpensItsOwn) {
  WindowRuleDetail* window = OpenGroup("buttonShibari");
  ASSERT_NE(window, nullptr);
  engine::Object* row = engine::Object::Find("UIRoot/WindowRuleDetail/Row_shibariGeki");
  // A new button starts out linked and needs no name or label of its own: placed under the row, it
  // passes the click on to the help of that row's title.
  auto* question = uibuild::Child(*row, "Question")->AddComponent<ButtonQuestion>();
  question->OnClick();
  auto* linked = engine::Object::Find("UIRoot/WindowRuleHelp");
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->GetComponent<WindowRuleHelp>()->titleText(), "激しばり");
  // Removed, with a frame to finish, so that the second lookup cannot return the window opened
  // through the link.
  engine::Object::Destroy(linked);
  scene_.Frames(1);

  // Unlinked, the button opens the help itself and needs both values: paramName selects the text
  // and the label's words become the title. They differ from the row's, so falling back to the row
  // would be noticed.
  question->link = false;
  question->paramName = "shibariSuit";
  question->label = uibuild::LabelChild(question->object(), "Label", "マーク縛り", 20, 100, 40, 1);
  question->OnClick();
  auto* own = engine::Object::Find("UIRoot/WindowRuleHelp");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetComponent<WindowRuleHelp>()->mesasge(),
            HelpTexts::BuiltIn().GetText("shibariSuit"));
  EXPECT_EQ(own->GetComponent<WindowRuleHelp>()->titleText(), "マーク縛り");
}

}  // namespace
}  // namespace daifugo
