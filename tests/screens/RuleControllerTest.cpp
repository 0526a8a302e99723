/*
 * Drives the rule editing scene by pressing its buttons and by calling its pager directly, then
 * compares the widgets on screen, the shared rule sets in memory and the sets reloaded from the
 * file. The fixture builds the scene afresh for each test and resets the static store on both
 * sides, so a cursor or name left by one test does not reach the next. Requests to change the
 * scene are only recorded, which lets a test check where the screen wanted to go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/storage/RecordLabels.h"
#include "foundation/storage/SaveManager.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "rules/RuleSet.h"
#include "screens/rules/ButtonRule.h"
#include "screens/rules/RuleController.h"
#include "screens/rules/RuleSetStore.h"
#include "screens/rules/RuleSetWindow.h"
#include "screens/rules/RuleView.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/AbsentScreens.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

class RuleControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder member is constructed before SetUp runs, so sets loaded after this reset
    // belong to this test's folder.
    RuleSetStore::Reset();
    services::Services::Install(&screens_);
    FoundationTemplates::EnsureRegistered();
    engine::SceneManager::Register(std::string(RuleController::kSceneName),
                                   RuleController::BuildScene);
    engine::SceneManager::LoadScene(std::string(RuleController::kSceneName));
    scene_.Frames(2);
    // These pointers belong to the scene just loaded; loading it again means looking them up
    // again.
    controller_ = engine::Object::Find("RuleController")->GetComponent<RuleController>();
    pager_ = controller_->pager;
  }
  void TearDown() override {
    services::Services::UninstallAll();
    RuleSetStore::Reset();
  }

  // Lets the page change finish.
  void Settle() {
    // The cap of 200 frames turns a page change that never ends into failed checks instead of a
    // hung run.
    for (int i = 0; i < 200 && pager_->moving(); ++i) scene_.Frames(1);
  }
  // The sets as the file holds them.
  static RuleSet FromFile() {
    // The first reset makes Shared() read the file instead of returning the sets in memory. The
    // result is copied by value so that it does not depend on the shared object after the second
    // reset.
    RuleSetStore::Reset();
    RuleSet copy = RuleSetStore::Shared();
    RuleSetStore::Reset();
    return copy;
  }
  bool AnyMismatch() const {
    for (ButtonRule* b : controller_->ruleView->buttons())
      if (b->backSpriteName() == ButtonRule::kMismatch) return true;
    return false;
  }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  RecordingScreens screens_;
  RuleController* controller_ = nullptr;
  RuleSetWindow* pager_ = nullptr;
};

TEST_F(RuleControllerTest, ShowsTheFirstSetWithTipsAndNoMismatch) {
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/Tips"),
            std::string(RuleController::kTips));
  EXPECT_EQ(pager_->nameInput->value(), "ルールセット1");
  EXPECT_FALSE(AnyMismatch());
  EXPECT_TRUE(scene_.Snapshot("rule_scene.png"));
}

TEST_F(RuleControllerTest, PagingWrapsBothWaysAndSavesEachMove) {
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/ButtonL"));
  // One step left from 0 wraps to 4, the last of the five sets. Cursor and file change at the
  // press, while the pages are still sliding.
  EXPECT_EQ(RuleSetStore::Shared().cursorPos, 4);
  EXPECT_TRUE(pager_->moving());
  EXPECT_TRUE(SaveManager::Exists(RecordLabels::kRuleSets));
  scene_.Frames(3);
  EXPECT_TRUE(scene_.Snapshot("rule_scene_paging.png"));
  Settle();
  EXPECT_FALSE(pager_->moving());
  EXPECT_EQ(pager_->nameInput->value(), "ルールセット5");
  EXPECT_EQ(FromFile().cursorPos, 4);

  controller_ = engine::Object::Find("RuleController")->GetComponent<RuleController>();
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/ButtonR"));
  Settle();
  EXPECT_EQ(RuleSetStore::Shared().cursorPos, 0);
  EXPECT_EQ(FromFile().cursorPos, 0);
  EXPECT_FALSE(AnyMismatch());
}

TEST_F(RuleControllerTest, ButtonsAreOffWhilePaging) {
  // A running tween on the button is the visible sign that it accepts presses; a button without a
  // tween counts as off.
  auto pulsing = [](const engine::ui::Button* b) {
    const MyTween* t = b->object().GetComponent<MyTween>();
    return t != nullptr && t->isRunning();
  };
  EXPECT_TRUE(pulsing(pager_->buttonL));
  EXPECT_TRUE(pulsing(pager_->buttonR));
  pager_->OnButtonRight();
  EXPECT_FALSE(pulsing(pager_->buttonR));
  // The driver's press is refused during the slide, so the cursor stays at 1 instead of reaching
  // 2.
  EXPECT_FALSE(scene_.driver->PressButton("UIRoot/Gui/ButtonR"));
  EXPECT_EQ(RuleSetStore::Shared().cursorPos, 1);
  // The mark of the set left goes at once, the new one comes after half a second.
  scene_.Frames(5);
  EXPECT_LT(pager_->pageIcons[0]->alpha(), 1.0f);
  EXPECT_EQ(pager_->pageIcons[1]->alpha(), 0.0f);
  Settle();
  // Settle waits for the slide only; the icon fades have their own timing and get these extra
  // frames.
  scene_.Frames(30);
  EXPECT_EQ(pager_->pageIcons[0]->alpha(), 0.0f);
  EXPECT_EQ(pager_->pageIcons[1]->alpha(), 1.0f);
  EXPECT_TRUE(pulsing(pager_->buttonR));
  EXPECT_TRUE(scene_.driver->PressButton("UIRoot/Gui/ButtonR"));
  EXPECT_EQ(RuleSetStore::Shared().cursorPos, 2);
}

TEST_F(RuleControllerTest, DragBelowThresholdSpringsBackLongerOnePages) {
  struct Case {
    float dx;
    int move;
  };
  // Exactly 100 units is enough to turn: -99 and 99 give 0, -100 gives +1 and 100 gives -1. Pages
  // pulled to the left bring the next set.
  for (const Case c : {Case{-99, 0}, Case{99, 0}, Case{-100, +1}, Case{100, -1}}) {
    // Each case starts again from the resting position, so the offsets do not add up.
    engine::Vec3 p = pager_->pagesTarget;
    p.x += c.dx;
    pager_->pagesT->SetLocalPosition(p);
    EXPECT_EQ(pager_->CheckMove(), c.move) << c.dx;
  }
  engine::Vec3 p = pager_->pagesTarget;
  p.x -= 150;
  pager_->pagesT->SetLocalPosition(p);
  pager_->OnReleaseDragItem();
  Settle();
  EXPECT_EQ(RuleSetStore::Shared().cursorPos, 1);
  // The resting position is read again after the page change. An offset of 50 is below the
  // threshold, so releasing must bring the pages back to it with set 1 still chosen.
  p.x = pager_->pagesTarget.x + 50;
  pager_->pagesT->SetLocalPosition(p);
  pager_->OnReleaseDragItem();
  for (int i = 0; i < 60; ++i) scene_.Frames(1);
  EXPECT_EQ(RuleSetStore::Shared().cursorPos, 1);
  EXPECT_NEAR(pager_->pagesT->localPosition().x, pager_->pagesTarget.x, 0.5f);
}

TEST_F(RuleControllerTest, RenameThenLeaveKeepsTheName) {
  pager_->nameInput->SetValue("友達ルール");
  // SetValue fills the field and this call passes the change on to the pager. The name is later
  // read from the file, so the test covers saving as well as editing.
  pager_->OnChangeInput();
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/ButtonBack"));
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Title"});
  EXPECT_EQ(FromFile().setNames[0], "友達ルール");
}

TEST_F(RuleControllerTest, ResetAsksNamingTheSetAndYesRestoresTheDefaults) {
  RuleSet& set = RuleSetStore::Shared();
  set.setNames[0] = "私の";
  set.currentRule().kakumei = false;
  // The edits above go straight into the data, so the page is refreshed before the button is
  // pressed.
  pager_->UpdateCursorPos(0);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/Pages/RuleView/buttonReset"));
  scene_.Frames(30);
  EXPECT_TRUE(controller_->dialog->isOpen());
  EXPECT_EQ(controller_->dialog->messageLabel->text(),
            "「私の」\r\nのルールを初期化します。\r\nよろしいですか？");
  EXPECT_TRUE(scene_.Snapshot("rule_reset_question.png"));
  controller_->dialog->OnButtonYes();
  scene_.Frames(30);
  // The reference taken before the reset sees the restored option, so the rule is reset in place.
  // The set keeps its own name; only the options go back to their defaults.
  EXPECT_TRUE(set.currentRule().kakumei);
  EXPECT_EQ(set.setNames[0], "私の");
  EXPECT_TRUE(controller_->dialog2->isOpen());
  EXPECT_EQ(controller_->dialog2->messageLabel->text(), "「私の」\r\nのルールを初期化しました。");
  EXPECT_EQ(controller_->ruleView->button("buttonKakumei")->backSpriteName(), ButtonRule::kMatch);
}

}  // namespace
}  // namespace daifugo
