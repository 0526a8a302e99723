/*
 * Runs widgets through whole frames on the headless display and checks both their state and the
 * pixels they leave. A test builds objects under the root, lets the app run one or more frames,
 * then reads the display's frame, where an untouched pixel is opaque black. The UI origin lies at
 * pixel (320, 568), and frame rows count downwards while UI y counts upwards, so y = 200 is row
 * 368. Touches are injected into the UI's input and take effect when a frame runs.
 */
#include <fstream>

#include "UiTestAtlas.h"
#include "UiTestScene.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/ColorTween.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"

namespace enginetest {
namespace {

using engine::Object;
using namespace engine::ui;

TEST_F(UiTest, SpriteByNameAtItsOwnSizeAndAMissingNameDisablesIt) {
  auto atlas = engine::uitest::MakeTestAtlas(engine::FontLibrary::Shared());
  Sprite* s = Make<Sprite>(root, "card", 10, 10);
  s->SetAtlas(atlas);
  // The widget was made 10 × 10. This call also takes over the sprite's own size, 72 × 100, which
  // SetSpriteName is not asked to do below.
  s->SetSpriteNamePixelPerfect("H12");
  EXPECT_TRUE(s->enabled());
  EXPECT_EQ(s->width(), 72);
  EXPECT_EQ(s->height(), 100);
  app->RunFrame();
  EXPECT_NE(display.frame().At(320, 568), 0xFF000000u);
  s->SetSpriteName("NOPE");
  EXPECT_FALSE(s->enabled());
  app->RunFrame();
  EXPECT_EQ(display.frame().At(320, 568), 0xFF000000u);
  // A name the atlas knows enables the sprite again after the failed one.
  s->SetSpriteName("card_reverse");
  EXPECT_TRUE(s->enabled());
  EXPECT_EQ(atlas->spriteNames().front(), "S01");  // the atlas's own order
  // A replaced texture is drawn from the next frame on.
  atlas->SetTexture(std::make_shared<engine::Texture>(512, 256, 0xFFFF0000));
  // The new texture is red all over, so the pixel is red whichever part of it the sprite's
  // rectangle covers.
  app->RunFrame();
  EXPECT_EQ(display.frame().At(320, 568), 0xFFFF0000u);
}

TEST_F(UiTest, TextureWidgetTakesPngBytes) {
  engine::Texture icon(4, 4, 0xFF00FF00);
  std::string path = ::testing::TempDir() + "/ui_icon.png";
  ASSERT_TRUE(icon.SavePng(path));
  // Binary mode keeps the PNG bytes exactly as they were written.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  TextureWidget* t = Make<TextureWidget>(root, "icon", 40, 40);
  // Bytes that are no image are refused with false, and the widget is left without a texture.
  EXPECT_FALSE(t->SetImageBytes(std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(t->texture(), nullptr);
  ASSERT_TRUE(t->SetImageBytes(bytes));
  t->MakePixelPerfect();
  EXPECT_EQ(t->width(), 4);
  t->SetSize(40, 40);
  app->RunFrame();
  EXPECT_EQ(display.frame().At(320, 568), 0xFF00FF00u);
}

TEST_F(UiTest, LabelsReportTheirPrintedSizeAndSurviveEmptyTexts) {
  Label* l = Make<Label>(root, "msg", 400, 200);
  l->overflow = Overflow::ResizeFreely;
  // The last text holds colour tags and nothing to print, so it must measure zero like the empty
  // one.
  for (const char* text : {"", "\r\n", "\r\n\r\n", "[FF0000][-]"}) {
    l->SetText(text);
    EXPECT_EQ(l->printedWidth(), 0) << text;
    app->RunFrame();  // draws nothing, fails nothing
  }
  // The checks above need no font and run in any case; those below measure and draw real glyphs.
  if (!engine::FontLibrary::Shared().Get(24)) GTEST_SKIP() << "no font";
  l->SetText("[FFFF00]大富豪[-]");
  int oneLine = l->printedHeight();
  EXPECT_GT(l->printedWidth(), 60);
  EXPECT_EQ(l->width(), l->printedWidth());  // resizes freely to its text
  l->SetText("大富豪\r\n大貧民");
  EXPECT_EQ(l->printedHeight(), 2 * oneLine);
  app->RunFrame();
  int yellowish = 0;
  // The text before this one had no colour tag, so the yellow one is set again and drawn before
  // its pixels are counted.
  l->SetText("[FFFF00]大富豪[-]");
  app->RunFrame();
  // Counts pixels with full red and green and little blue. The limit on blue keeps white pixels
  // out of the count.
  for (auto p : display.frame().pixels())
    yellowish += (p & 0xFFFF00) == 0xFFFF00 && (p & 0xFF) < 0x40;
  EXPECT_GT(yellowish, 30);
}

TEST_F(UiTest, BitmapDigitLabel) {
  auto font = std::make_shared<engine::BitmapFont>(
      engine::uitest::MakeDigitAtlas(engine::FontLibrary::Shared()), 1);
  Label* l = Make<Label>(root, "count", 10, 10);
  l->overflow = Overflow::ResizeFreely;
  l->SetBitmapFont(font);
  l->SetText("12");
  // Both digit widths plus one pixel of spacing between them. In "1x2" the unknown character must
  // add neither a width nor a second gap.
  int w = font->atlas()->Find("1")->rect.w + font->atlas()->Find("2")->rect.w + 1;
  EXPECT_EQ(l->printedWidth(), w);
  l->SetText("1x2");  // a character without a sprite takes no room
  EXPECT_EQ(l->printedWidth(), w);
  app->RunFrame();
}

TEST_F(UiTest, ColorTweenMovesTheWidgetColourOverGameTime) {
  Quad* q = Make<Quad>(root, "card", 10, 10);
  ColorTween* t = ColorTween::Begin(q->object(), 0.3f, {0.7f, 0.7f, 0.7f, 1});
  ASSERT_NE(t, nullptr);
  bool finished = false;
  t->onFinished.Add([&] { finished = true; });
  app->RunFrames(5);  // 5 × 1/30 s of game time
  // Five frames are 1/6 s of the 0.3 s, about 0.56 of the way from white, so red is near 1 - 0.3 ×
  // 0.56 = 0.83.
  EXPECT_NEAR(q->color().r, 1.0f - 0.3f * (5.0f / 30.0f) / 0.3f, 0.02f);
  EXPECT_FALSE(finished);
  // Fifteen frames make 0.5 s, well past the end. The colour must stop at the target, and the
  // tween reports that it has finished and disables itself.
  app->RunFrames(10);
  EXPECT_NEAR(q->color().r, 0.7f, 1e-5);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(t->enabled());
  EXPECT_EQ(ColorTween::Begin(*root, 1, {}), nullptr);  // no widget on the root
}

TEST_F(UiTest, AnchorsPlaceObjectsAtTheSidesOfTheDesignArea) {
  Object* corner = Object::Create("corner", root);
  Anchor* a = corner->AddComponent<Anchor>();
  a->side = Anchor::Side::BottomRight;
  a->pixelOffset = {-10, 20};
  app->RunFrame();
  // The bottom right corner of the 640 × 1136 area is (320, -568), and the offset of (-10, 20)
  // moves it to (310, -548).
  EXPECT_EQ(corner->localPosition().x, 310);
  EXPECT_EQ(corner->localPosition().y, -548);
  uiRoot->manualHeight = 1280;  // a tall screen's raised height
  a->side = Anchor::Side::Bottom;
  a->pixelOffset = {};
  // The relative offset is a share of the area's size: 0.05625 × 1280 = 72 above the bottom edge
  // at -640.
  a->relativeOffset = {0, 0.05625f};
  // Places the object at once, without waiting for a frame.
  a->Apply();
  EXPECT_NEAR(corner->localPosition().y, -640 + 72, 1e-3);
  a->runOnlyOnce = true;
  // This frame places the object one last time and disables the anchor, so the position set next
  // stays.
  app->RunFrame();
  corner->SetLocalPosition({1, 2, 0});  // moved by something else: the anchor lets it be
  app->RunFrame();
  EXPECT_EQ(corner->localPosition().x, 1);
  EXPECT_FALSE(a->enabled());
}

}  // namespace
}  // namespace enginetest

#include "engine/ui/DragObject.h"
#include "engine/ui/SpringPosition.h"

namespace enginetest {
namespace {

using namespace engine::ui;

TEST_F(UiTest, DragMovesAnObjectAlongOneAxisAndASpringBringsItHome) {
  engine::Object* strip = engine::Object::Create("carousel", root);
  Quad* page = Make<Quad>(strip, "page", 300, 200);
  Hit(&page->object());
  DragObject* drag = page->object().AddComponent<DragObject>();
  // The page takes the touch, but its parent strip is what moves.
  drag->target = strip;
  int ends = 0;
  drag->onDragEnd.Add([&] { ++ends; });
  ui->input().InjectDown(Screen(0, 0));
  // Press, move and release each get a frame of their own, so the drag passes through every stage.
  app->RunFrame();
  ui->input().InjectMove(Screen(-80, 30));
  app->RunFrame();
  EXPECT_FLOAT_EQ(strip->localPosition().x, -80);
  EXPECT_FLOAT_EQ(strip->localPosition().y, 0);  // x only
  // Released where the last move ended, so the release adds no further movement.
  ui->input().InjectUp(Screen(-80, 30));
  app->RunFrame();
  EXPECT_EQ(ends, 1);
  bool arrived = false;
  SpringPosition* spring = SpringPosition::Begin(*strip, {0, 0, 0}, 13);
  spring->onFinished.Add([&] { arrived = true; });
  // Three frames are 0.1 s: the strip is on its way but not home. The 60 frames that follow give
  // it two more seconds.
  app->RunFrames(3);
  EXPECT_GT(strip->localPosition().x, -80);
  EXPECT_FALSE(arrived);
  app->RunFrames(60);
  EXPECT_TRUE(arrived);
  // Compared for plain equality, so the spring has to end on the target itself and not merely
  // close to it.
  EXPECT_EQ(strip->localPosition().x, 0);
  EXPECT_FALSE(spring->enabled());
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

using namespace engine::ui;

// The first and last rows of the frame that hold a lit pixel.
std::pair<int, int> InkRows(const engine::Texture& t) {
  // Both stay -1 when no row is lit.
  int first = -1, last = -1;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      // Alpha is masked off because the black background is opaque. Grey must be brighter than
      // 0x40 to count, which leaves out faint glyph edges.
      if ((t.At(x, y) & 0xFFFFFF) > 0x404040) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

TEST_F(UiTest, ATopPivotedLabelStartsAtTheTopOfItsBox) {
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no font";
  Label* l = Make<Label>(root, "msg", 400, 400, 0, 200);  // box from y = 0 to 400
  l->SetFontSize(30);
  l->overflow = Overflow::Clamp;
  l->SetText("上");
  l->SetPivot(Pivot::Top);  // the box now hangs below y = 200
  app->RunFrame();
  auto [first, last] = InkRows(display.frame());
  // The box's top edge, y = 200, is row 368, and the glyph must lie within the 45 rows below it. A
  // blank frame gives -1 and fails here.
  EXPECT_GE(first, 568 - 200);
  EXPECT_LT(last, 568 - 200 + 45);
  l->SetPivot(Pivot::Center);  // box from y = 0 to 400, text in the middle at y = 200
  app->RunFrame();
  auto mid = InkRows(display.frame());
  // With the text centred on y = 200 its ink has to reach both above and below row 368.
  EXPECT_LT(mid.first, 568 - 200);
  EXPECT_GT(mid.second, 568 - 200);
}

TEST_F(UiTest, NestedClippingPanelsClipToTheirOverlap) {
  engine::Object* outer = engine::Object::Create("outer", root);
  Panel* a = outer->AddComponent<Panel>();
  a->clipping = true;
  a->SetClipRegionCentered(0, 0, 200, 200);
  engine::Object* inner = engine::Object::Create("inner", outer);
  Panel* b = inner->AddComponent<Panel>();
  b->clipping = true;
  b->SetClipRegionCentered(100, 0, 200, 200);  // overlaps the outer on x 0..100
  // The quad spans x -300 to 300 and so covers every point tested below; a black pixel there comes
  // from clipping, not from a quad that is too small.
  Quad* q = Make<Quad>(inner, "q", 600, 600);
  Hit(&q->object());
  app->RunFrame();
  const engine::Texture& f = display.frame();
  // The outer clip spans x -100 to 100 and the inner one 0 to 200. So 50 lies in both, -50 in the
  // outer alone and 150 in the inner alone.
  EXPECT_NE(f.At(320 + 50, 568), 0xFF000000u);
  EXPECT_EQ(f.At(320 - 50, 568), 0xFF000000u);   // outside the inner clip
  EXPECT_EQ(f.At(320 + 150, 568), 0xFF000000u);  // outside the outer clip
  // Picking must agree with drawing: a part that is clipped away cannot be hit either.
  EXPECT_EQ(camera->Raycast(Screen(50, 0)), &q->object());
  EXPECT_EQ(camera->Raycast(Screen(150, 0)), nullptr);
  EXPECT_EQ(camera->Raycast(Screen(-50, 0)), nullptr);
}

}  // namespace
}  // namespace enginetest
