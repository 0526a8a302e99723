/*
 * Checks that FontLibrary hands out one font per size, or null when the file cannot be loaded, and
 * that the font measures and draws UTF-8 text.
 */
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"

namespace engine {
namespace {

TEST(RenderTrueTypeFont, JapaneseTextMeasuresAndRendersAndEmptyTextIsHarmless) {
  FontLibrary fonts;
  const TrueTypeFont* font = fonts.Get(24);
  if (!font) GTEST_SKIP() << "no font at " << fonts.fontPath();
  EXPECT_GT(font->Width("大富豪"), 40);
  EXPECT_GE(font->LineHeight(), 24);
  EXPECT_EQ(font->Width(""), 0);
  Texture target(120, 40);
  font->RenderInto(target, 0, 0, "", Color::White());  // SDL_ttf gives no surface: nothing
  for (auto p : target.pixels()) ASSERT_EQ(p, 0u);
  font->RenderInto(target, 0, 0, "大富豪", *Color::FromHex("FFFF00"));
  int inked = 0;
  // Counts only pixels in the exact text colour that are more than half opaque, so faint glyph
  // edges are left out.
  for (auto p : target.pixels()) inked += (p >> 24) > 128 && (p & 0xFFFFFF) == 0xFFFF00;
  EXPECT_GT(inked, 50);
  EXPECT_EQ(fonts.Get(24), font);  // one face per size
}

TEST(RenderTrueTypeFont, MissingFontFileGivesNoFace) {
  FontLibrary fonts("/nonexistent/font.ttf");
  EXPECT_EQ(fonts.Get(20), nullptr);
}

}  // namespace
}  // namespace engine
