/*
 * Scrolls a clipped list by finger, by code and by scroll bar, and checks that content, clip
 * window, bar and touch stay in step. Scrolling moves the view's object while the clip offset
 * moves the other way, so the window stays in place on the screen. The content is 1000 high and
 * the window 300, which leaves 700 to scroll; bar values are fractions of that.
 */
#include "UiTestScene.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiMessage.h"

namespace enginetest {
namespace {

using engine::Object;
using namespace engine::ui;

// A 200 × 300 clipping window at the centre with ten 200 × 100 rows stacked downwards.
class UiScrollTest : public UiTest {
 protected:
  UiScrollTest() {
    viewObj = Object::Create("scroll", root);
    panel = viewObj->AddComponent<Panel>();
    panel->clipping = true;
    panel->SetClipRegionCentered(0, 0, 200, 300);
    view = viewObj->AddComponent<ScrollView>();
    Object* barObj = Object::Create("bar", root);
    bar = barObj->AddComponent<ScrollBar>();
    view->verticalScrollBar = bar;
    Object* gridObj = Object::Create("grid", viewObj);
    // Puts row 0 from y = 50 to 150, flush with the top of the window; row i has its centre at 100
    // - 100 * i.
    gridObj->SetLocalPosition({0, 100, 0});
    Grid* grid = gridObj->AddComponent<Grid>();
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->cellHeight = 100;
    for (int i = 0; i < 10; ++i) {
      Quad* row = Make<Quad>(gridObj, "row" + std::to_string(i), 200, 100);
      row->SetColor(engine::Color::FromBytes(static_cast<std::uint8_t>(20 * i), 200, 100));
      Hit(&row->object());
    }
    grid->Reposition();
    panel->onClipMove.Add([this](Panel&) { ++clipMoves; });
  }
  // Turns centre-based, y-up coordinates into pixels counted from the top left: (0, 140) is pixel
  // (320, 428).
  std::uint32_t PixelAt(float wx, float wy) {
    return display.frame().At(static_cast<int>(wx + 320), static_cast<int>(568 - wy));
  }

  Object* viewObj;
  Panel* panel;
  ScrollView* view;
  ScrollBar* bar;
  int clipMoves = 0;
};

TEST_F(UiScrollTest, GridStacksRowsAndTheClipHidesWhatIsOutside) {
  EXPECT_EQ(Object::Find("row3")->localPosition().y, -300);
  // From the top of row 0 at 150 down to the bottom of row 9 at -850. Rows outside the clip count
  // too.
  EXPECT_EQ(view->ContentBounds(), (engine::RectF{-100, -850, 200, 1000}));
  app->RunFrame();
  // Opaque black is what shows where no row is drawn, and no row has that colour.
  EXPECT_NE(PixelAt(0, 140), 0xFF000000u);               // row 0, inside the clip
  EXPECT_NE(PixelAt(0, -140), 0xFF000000u);              // row 2, inside
  EXPECT_EQ(PixelAt(0, -160), 0xFF000000u);              // row 3, clipped
  EXPECT_EQ(PixelAt(150, 100), 0xFF000000u);             // beside the clip
  EXPECT_EQ(camera->Raycast(Screen(0, -200)), nullptr);  // clipped rows cannot be touched
}

TEST_F(UiScrollTest, DraggingScrollsTheContentMovesTheClipAndStopsAtTheEnds) {
  view->ResetPosition();
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  ui->input().InjectDown(Screen(0, 0));
  app->RunFrame();
  ui->input().InjectMove(Screen(0, 250));  // finger up: content up, later rows come in
  app->RunFrame();
  EXPECT_FLOAT_EQ(viewObj->localPosition().y, 250);
  // The opposite of the object's move, which keeps the window fixed on the screen.
  EXPECT_FLOAT_EQ(panel->clipOffset.y, -250);
  EXPECT_GT(clipMoves, 0);
  EXPECT_NEAR(bar->value(), 250.0f / 700.0f, 1e-4);
  // After scrolling by 250, screen height -140 is -390 in the content, inside row 5 with its
  // centre at -400.
  EXPECT_EQ(camera->Raycast(Screen(0, -140)), Object::Find("row5"));
  ui->input().InjectMove(Screen(0, 2000));  // far past the end: stops at the last row
  ui->input().InjectUp(Screen(0, 2000));
  app->RunFrame();
  // Held at 1000 - 300 = 700, however far the finger went.
  EXPECT_FLOAT_EQ(viewObj->localPosition().y, 700);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_NE(PixelAt(0, -140), 0xFF000000u);  // row 9 shows at the bottom of the clip
  view->MoveRelative({0, -5000});
  EXPECT_FLOAT_EQ(viewObj->localPosition().y, 0);
}

TEST_F(UiScrollTest, AScrollingDragIsNoClickAndTheBarMovesTheView) {
  int clicks = 0;
  Object::Find("row1")->AddComponent<UiHandlers>()->On(kOnClick,
                                                       [&](const UiMessage&) { ++clicks; });
  ui->input().InjectDown(Screen(0, 0));
  app->RunFrame();
  // Thirty points turn the touch into a scroll, so row 1 gets no click although the finger went
  // down on it. After the reset, a plain tap at the same place does click.
  ui->input().InjectMove(Screen(0, 30));
  ui->input().InjectUp(Screen(0, 30));
  app->RunFrame();
  EXPECT_EQ(clicks, 0);
  view->ResetPosition();
  driver->Tap(Screen(0, 0));
  EXPECT_EQ(clicks, 1);
  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(viewObj->localPosition().y, 350);
  // The region is in the panel's own coordinates: its top was at 150, and scrolling by half of 700
  // moves it down by 350.
  EXPECT_FLOAT_EQ(panel->finalClipRegion().Top(), 150 - 350);
}

}  // namespace
}  // namespace enginetest
