// The pooled rows of a scroll list: placement, recycling on scroll, the empty list and the
// marquee label.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "UiFixture.h"
#include "engine/Templates.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/ScrollLabel.h"
#include "foundation/ui/ScrollList.h"

namespace daifugo::testing {
namespace {

using engine::Object;

class ScrollListTest : public UiFixture {
 protected:
  // The row template is registered before Build because Build is given only its name. Five pooled
  // rows are asked for with a pitch of 100, the numbers the tests calculate with.
  ScrollListTest() {
    engine::Templates::Register(
        "TestRow", [](Object& root) { root.AddComponent<engine::ui::Sprite>()->SetSize(600, 90); });
    Object* holder = Object::Create("List", uiRootObject);
    list = &ScrollList::Build(*holder, "TestRow", 5, 600, 400, 100);
    // A later fill of the same row overwrites its entry, so shown holds the latest index per row
    // while fills counts the calls. An index of -1 means the row has nothing to show.
    list->onSetView += [this](Object& row, int index) {
      shown[row.name()] = index;
      ++fills;
    };
    Frames(1);
  }
  // Row name -> the data index it shows, and its y.
  std::map<std::string, int> shown;
  int fills = 0;
  ScrollList* list;
  float RowY(int i) { return list->views[i]->localPosition().y; }
};

TEST_F(ScrollListTest, FillsEveryPooledRowAndPlacesThemByPitch) {
  list->UpdateRuleViews(12);
  // The content is as tall as all the data, 12 entries * 100, although only five rows exist to
  // draw it.
  EXPECT_EQ(list->viewsWidget->height(), 1200);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shown["Row" + std::to_string(i)], i);
    EXPECT_EQ(RowY(i), -100.0f * i);
  }
}

TEST_F(ScrollListTest, ScrollingRecyclesRowsOnlyWhenTheFirstIndexChanges) {
  list->UpdateRuleViews(12);
  fills = 0;
  // 40 is less than one pitch of 100, so the first visible index stays 0 and no row needs new
  // data.
  list->scrollView->MoveRelative({0, 40});
  EXPECT_EQ(fills, 0) << "still the first row on top";
  // The offset is now 40 + 700 = 740, and 740 / 100 gives first index 7. The five rows are
  // refilled once each, although the scroll passed several indices.
  list->scrollView->MoveRelative({0, 700});
  EXPECT_EQ(list->scrollIndex, 7);
  EXPECT_EQ(fills, 5);
  // A data index i lives in row i mod 5: 7 goes to Row2, 8 to Row3, 9 to Row4, 10 to Row0 and 11
  // to Row1.
  const int expectedRow[] = {2, 3, 4, 0, 1};
  for (int i = 0; i < 5; ++i) {
    const int row = expectedRow[i];
    EXPECT_EQ(shown["Row" + std::to_string(row)], 7 + i);
    EXPECT_EQ(RowY(row), -100.0f * (7 + i));
  }
}

TEST_F(ScrollListTest, EmptyListClearsEveryRowAndKeepsTheBar) {
  list->scrollView->verticalScrollBar->SetValue(0.5f);
  list->UpdateRuleViews(0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(shown["Row" + std::to_string(i)], -1);
  EXPECT_EQ(list->scrollView->verticalScrollBar->value(), 0.5f);
}

TEST_F(ScrollListTest, IndicesPastTheEndOrAboveTheTopShowNothing) {
  list->UpdateRuleViews(3);
  EXPECT_EQ(shown["Row3"], -1);
  EXPECT_EQ(shown["Row4"], -1);
  // The five indices from here are -2 to 2. The row number must wrap to a positive one, so -2
  // lands in Row3 and -1 in Row4, both empty, while index 0 is back in Row0.
  list->scrollIndex = -2;  // a rubber-band pull above the top
  list->SetViews();
  EXPECT_EQ(shown["Row3"], -1);  // views[-2 mod 5]
  EXPECT_EQ(shown["Row4"], -1);
  EXPECT_EQ(shown["Row0"], 0);
  // The placement rule holds for negative indices too: -100 * -2 = 200, above the top of the list.
  EXPECT_EQ(RowY(3), 200.0f);
}

TEST_F(ScrollListTest, ResetPositionGoesBackToTheTop) {
  list->UpdateRuleViews(12);
  // An offset of 350 puts index 3 first, so the reset has both an offset and an index to undo.
  list->scrollView->MoveRelative({0, 350});
  list->ResetPosition();
  EXPECT_EQ(list->scrollY, 0);
  EXPECT_EQ(list->scrollIndex, 0);
}

class ScrollLabelTest : public UiFixture {};

TEST_F(ScrollLabelTest, ANarrowLabelNeverMovesAndATextChangeRestartsTheWait) {
  Object* o = Object::Create("Marquee", uiRootObject);
  o->SetLocalPosition({10, 0, 0});
  auto* label = o->AddComponent<engine::ui::Label>();
  label->overflow = engine::ui::Overflow::ResizeFreely;
  label->SetText("短い");
  auto* marquee = o->AddComponent<ScrollLabel>();
  marquee->speed = 100;
  Frames(200);
  EXPECT_EQ(o->localPosition().x, 10);

  // Shrinking the screen width makes the same short text too wide, so the test doesn't depend on
  // how wide a font draws it.
  marquee->screenWidthLocal = 5;  // now every text is wider than the screen
  Frames(60);
  EXPECT_LT(o->localPosition().x, 10) << "slides once the wait is over";
  label->SetText("別の文");
  // The new text is noticed in a frame update, so one frame has to run before the label is back at
  // its starting x.
  Frames(1);
  EXPECT_EQ(o->localPosition().x, 10);
  Frames(30);
  EXPECT_EQ(o->localPosition().x, 10) << "a new 3-s wait";
}

}  // namespace
}  // namespace daifugo::testing
