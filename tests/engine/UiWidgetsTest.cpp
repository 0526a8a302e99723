#include <fstream>

#include "UiTestAtlas.h"
#include "UiTestScene.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/ColorTween.h"
#include "engine/ui/Label.h"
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
  s->SetSpriteName("card_reverse");
  EXPECT_TRUE(s->enabled());
  EXPECT_EQ(atlas->spriteNames().front(), "S01");  // the atlas's own order
  // A replaced texture is drawn from the next frame on.
  atlas->SetTexture(std::make_shared<engine::Texture>(512, 256, 0xFFFF0000));
  app->RunFrame();
  EXPECT_EQ(display.frame().At(320, 568), 0xFFFF0000u);
}

TEST_F(UiTest, TextureWidgetTakesPngBytes) {
  engine::Texture icon(4, 4, 0xFF00FF00);
  std::string path = ::testing::TempDir() + "/ui_icon.png";
  ASSERT_TRUE(icon.SavePng(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  TextureWidget* t = Make<TextureWidget>(root, "icon", 40, 40);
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
  for (const char* text : {"", "\r\n", "\r\n\r\n", "[FF0000][-]"}) {
    l->SetText(text);
    EXPECT_EQ(l->printedWidth(), 0) << text;
    app->RunFrame();  // draws nothing, fails nothing
  }
  if (!engine::FontLibrary::Shared().Get(24)) GTEST_SKIP() << "no font";
  l->SetText("[FFFF00]大富豪[-]");
  int oneLine = l->printedHeight();
  EXPECT_GT(l->printedWidth(), 60);
  EXPECT_EQ(l->width(), l->printedWidth());  // resizes freely to its text
  l->SetText("大富豪\r\n大貧民");
  EXPECT_EQ(l->printedHeight(), 2 * oneLine);
  app->RunFrame();
  int yellowish = 0;
  l->SetText("[FFFF00]大富豪[-]");
  app->RunFrame();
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
  EXPECT_NEAR(q->color().r, 1.0f - 0.3f * (5.0f / 30.0f) / 0.3f, 0.02f);
  EXPECT_FALSE(finished);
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
  EXPECT_EQ(corner->localPosition().x, 310);
  EXPECT_EQ(corner->localPosition().y, -548);
  uiRoot->manualHeight = 1280;  // a tall screen's raised height
  a->side = Anchor::Side::Bottom;
  a->pixelOffset = {};
  a->relativeOffset = {0, 0.05625f};
  a->Apply();
  EXPECT_NEAR(corner->localPosition().y, -640 + 72, 1e-3);
}

}  // namespace
}  // namespace enginetest
