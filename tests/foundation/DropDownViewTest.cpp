// The drop-down's open and close, selection, ignored presses while animating, and the
// deactivation that must not leave it locked.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/BoxCollider.h"
#include "foundation/ui/DropDownView.h"

namespace daifugo::testing {
namespace {

// The entries are pairs of a parameter and a text, and the parameter is what GetItem and selected
// use. Nothing is chosen at first, so the entry with parameter 0 is the selection.
class DropDownViewTest : public UiFixture {
 protected:
  DropDownViewTest() {
    holder = engine::Object::Create("DropDown", uiRootObject);
    view = &DropDownView::Build(*holder, {{0, "暴言"}, {1, "迷惑行為"}, {2, "その他"}});
    Frames(1);
  }
  // An entry can be touched only with its collider enabled and every object above it active, so
  // both are checked.
  bool Touchable(int param) {
    auto* c = view->GetItem(param)->object().GetComponent<engine::ui::BoxCollider>();
    return c->enabled() && view->GetItem(param)->object().activeInHierarchy();
  }
  // Frames until the animation is over.
  void Settle() {
    FramesUntil([&] { return !view->animating; }, 100);
  }
  engine::Object* holder;
  DropDownView* view;
};

// The second press falls within the opening animation and must be ignored; otherwise it would fold
// the list again. Entries stay untouchable on the way, so a tap cannot hit one that is still
// moving.
TEST_F(DropDownViewTest, OpensOnceAndEntriesBecomeTouchableOnlyWhenUnfolded) {
  EXPECT_EQ(view->label->text(), "暴言");
  view->OnButtonTop();
  EXPECT_TRUE(view->isOpen());
  EXPECT_TRUE(view->animating);
  view->OnButtonTop();  // ignored while opening
  EXPECT_TRUE(view->isOpen());
  Frames(3);
  EXPECT_FALSE(Touchable(1));
  Settle();
  EXPECT_TRUE(Touchable(1));
  EXPECT_NEAR(view->GetItem(2)->object().localPosition().y, -80.0f - 144, 0.5f);
}

// The selection and the title change with the press, and the entries lock at once. isOpen turns
// false only after the folding, when the entries are deactivated too.
TEST_F(DropDownViewTest, ChoosingAnEntrySelectsItAndFolds) {
  view->OnButtonTop();
  Settle();
  EXPECT_TRUE(driver->PressButton("UIRoot/DropDown/DropDownRoot/Item2"));
  EXPECT_EQ(view->selected, 2);
  EXPECT_EQ(view->label->text(), "その他");
  EXPECT_TRUE(view->animating);
  EXPECT_FALSE(Touchable(0));
  Settle();
  EXPECT_FALSE(view->isOpen());
  EXPECT_FALSE(view->GetItem(0)->object().activeSelf());
}

// Choosing the current entry again must not be skipped as "no change", or the list would stay
// open.
TEST_F(DropDownViewTest, ChoosingTheSelectedEntryStillMovesTheCursorAndCloses) {
  view->OnButtonTop();
  Settle();
  view->OnButtonItem(0);
  EXPECT_EQ(view->cursor->object().parent(), &view->GetItem(0)->object());
  EXPECT_EQ(view->label->text(), "暴言");
  Settle();
  EXPECT_FALSE(view->isOpen());
}

// Deactivation breaks off the animation, so its end would not clear the animating flag. If the
// flag stayed set, each later press would be ignored, which is why it is reset and the list folded
// at once.
TEST_F(DropDownViewTest, DeactivatedMidAnimationFoldsAndCanOpenAgain) {
  view->OnButtonTop();
  Frames(2);
  holder->SetActive(false);
  EXPECT_FALSE(view->animating);
  EXPECT_FALSE(view->isOpen());
  holder->SetActive(true);
  view->OnButtonTop();
  EXPECT_TRUE(view->animating);
  Settle();
  EXPECT_TRUE(view->isOpen());
  EXPECT_TRUE(Touchable(0));
}

// No entry has the parameter 9, so the title keeps its earlier text and the list still opens.
TEST_F(DropDownViewTest, MissingParameterAndEmptyListAreHandled) {
  view->selected = 9;
  view->UpdateTitle();
  EXPECT_EQ(view->label->text(), "暴言");
  view->Open(9);
  Settle();
  EXPECT_TRUE(view->isOpen());

  engine::Object* empty = engine::Object::Create("Empty", uiRootObject);
  DropDownView& none = DropDownView::Build(*empty, {});
  Frames(1);
  // With no entries there is nothing to move, yet the animation must still end both ways, or the
  // first press would lock the view.
  none.OnButtonTop();
  FramesUntil([&] { return !none.animating; }, 30);
  EXPECT_FALSE(none.animating);
  none.OnButtonTop();
  FramesUntil([&] { return !none.animating; }, 30);
  EXPECT_FALSE(none.isOpen());
}

}  // namespace
}  // namespace daifugo::testing
