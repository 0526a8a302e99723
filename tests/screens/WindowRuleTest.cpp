/*
 * Opens the rule window for a room's rule and the player's own, compares a snapshot, and checks
 * that pressing a choice in the detail window changes nothing. The steps form one sequence: a
 * window must be open before its buttons can be pressed, and the detail window is closed before
 * the rule window.
 */
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "rules/DfRule.h"
#include "screens/rules/ButtonRule.h"
#include "screens/rules/RuleView.h"
#include "screens/rules/WindowRule.h"
#include "screens/rules/WindowRuleDetail.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"

namespace daifugo {
namespace {

TEST(WindowRuleTest, ShowsTheRoomRuleReadOnlyWithMismatchesAndCloses) {
  testing::DataFolderScope folder;
  testing::UiScene scene;
  DfRule room, mine;
  // Both rules start with the same defaults, so only fields set here differ: shibari gives the
  // mismatch sprite, while buttonGame stays a match.
  room.shibari = true;
  room.shuffle = DfRule::EnumShuffle::Random;
  WindowRule* window = WindowRule::Build();
  window->Open(room, mine);
  scene.Frames(2);
  RuleView* view = window->ruleView;
  EXPECT_FALSE(view->changable());
  EXPECT_EQ(view->button("buttonShibari")->backSpriteName(), ButtonRule::kMismatch);
  EXPECT_EQ(view->button("buttonGame")->backSpriteName(), ButtonRule::kMatch);
  EXPECT_TRUE(scene.Snapshot("rule_window_table.png"));

  ASSERT_TRUE(scene.driver->PressButton("UIRoot/WindowRule/View/RuleView/buttonShibari"));
  scene.Frames(1);
  auto* detail = engine::Object::Find("UIRoot/WindowRuleDetail")->GetComponent<WindowRuleDetail>();
  ASSERT_TRUE(scene.driver->PressButton("UIRoot/WindowRuleDetail/Row_shibari/Off"));
  // The Off press must leave the shown rule on, since the view is not changable.
  EXPECT_TRUE(view->rule()->shibari);
  detail->OnButtonClose();

  ASSERT_TRUE(scene.driver->PressButton("UIRoot/WindowRule/ButtonClose"));
  scene.Frames(1);
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowRule"), nullptr);
}

}  // namespace
}  // namespace daifugo
