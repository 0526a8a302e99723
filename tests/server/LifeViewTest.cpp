/*
 * Builds the life view in a headless scene and checks that it shows the unlimited panel, hides the
 * other parts and refreshes again after a second of game time.
 */
#include <gtest/gtest.h>

#include "UiScene.h"
#include "server/LifeView.h"

namespace daifugo {
namespace {

TEST(LifeView, ShowsTheUnlimitedPanelAndRefreshesEverySecond) {
  testing::UiScene scene;
  engine::Object* root = engine::Object::Create("LifeView", scene.uiRootObject);
  root->SetLocalPosition({0, 400, 0});
  LifeView::Build(*root);
  LifeView* view = root->GetComponent<LifeView>();
  // Switched on beforehand, so that finding it off after the first frame proves that the view hid
  // it.
  view->heartRow->SetActive(true);
  scene.app->RunFrames(1);
  EXPECT_TRUE(view->unlimitedPanel->activeSelf());
  EXPECT_FALSE(view->heartRow->activeSelf());
  EXPECT_FALSE(view->timerRoot->activeSelf());
  EXPECT_FALSE(view->eventPanel->activeSelf());
  const int afterStart = view->refreshCount();
  scene.app->RunFrames(31);  // a little over one second of game time
  EXPECT_EQ(view->refreshCount(), afterStart + 1);
  EXPECT_TRUE(scene.Snapshot("life_view.png"));
  EXPECT_GT(scene.Colours(), 2);
}

}  // namespace
}  // namespace daifugo
