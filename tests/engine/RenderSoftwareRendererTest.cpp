/*
 * Draws into small in-memory textures, then reads single pixels and pixel counts back to pin down
 * how SoftwareRenderer covers, clips, blends, samples and slices. A test fills a frame buffer with
 * a known colour and wraps a renderer around it; the drawing lands straight in that texture, so no
 * present step comes before the checks. DrawQuad takes a matrix that carries the unit square to
 * pixels, while DrawSprite takes a local rectangle plus a world-to-pixel matrix. Colours are
 * packed with alpha in the top byte, then red, green and blue.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

int CountPixels(const Texture& t, std::uint32_t argb) {
  int n = 0;
  // The comparison binds tighter than +=, so each pixel adds 0 or 1, and only an exact match of
  // all four channels counts.
  for (auto p : t.pixels()) n += p == argb;
  return n;
}

TEST(RenderSoftwareRenderer, SolidQuadCoversItsPixelsOnly) {
  Texture fb(20, 20, 0xFF000000);
  SoftwareRenderer r(fb);
  // The right factor applies first: the unit square grows to 10x4, then moves to (5, 5). It covers
  // x 5 to 14 and y 5 to 8, which is 40 pixels, and the far edges 15 and 9 stay outside.
  Affine2 m = Affine2::Translate(5, 5) * Affine2::Scale(10, 4);
  r.DrawQuad(nullptr, {}, m, Color::White(), r.bounds());
  EXPECT_EQ(CountPixels(fb, 0xFFFFFFFF), 40);
  EXPECT_EQ(fb.At(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(fb.At(14, 8), 0xFFFFFFFFu);
  EXPECT_EQ(fb.At(15, 8), 0xFF000000u);
  EXPECT_EQ(fb.At(5, 9), 0xFF000000u);
}

TEST(RenderSoftwareRenderer, ClipRectLimitsDrawing) {
  Texture fb(20, 20, 0xFF000000);
  SoftwareRenderer r(fb);
  // The quad would fill the whole buffer, but the clip starts at (2, 3) and is 4 wide and 5 high,
  // so 20 pixels remain and x = 2 + 4 = 6 is the first column left out.
  r.DrawQuad(nullptr, {}, Affine2::Scale(20, 20), Color::White(), RectI{2, 3, 4, 5});
  EXPECT_EQ(CountPixels(fb, 0xFFFFFFFF), 20);
  EXPECT_EQ(fb.At(2, 3), 0xFFFFFFFFu);
  EXPECT_EQ(fb.At(6, 3), 0xFF000000u);
}

TEST(RenderSoftwareRenderer, TintAndHalfAlphaBlendOverOpaqueBackground) {
  Texture fb(4, 4, 0xFF000000);
  SoftwareRenderer r(fb);
  Texture tex(2, 2, 0xFFFFFFFF);
  r.DrawQuad(&tex, {0, 0, 2, 2}, Affine2::Scale(4, 4), Color{1, 0, 0, 0.5f}, r.bounds());
  std::uint32_t p = fb.At(1, 1);
  EXPECT_EQ(p >> 24, 0xFFu);
  // White times the red tint at alpha 0.5 over black gives about 255 * 0.5 = 128; the margin of 2
  // allows for rounding.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);
  EXPECT_EQ((p >> 8) & 0xFF, 0u);
}

TEST(RenderSoftwareRenderer, SamplesSourceRectAndFlipsWithLocalYUp) {
  Texture tex(2, 2);
  tex.Set(0, 0, 0xFFFF0000);  // top-left red
  tex.Set(1, 0, 0xFF00FF00);
  tex.Set(0, 1, 0xFF0000FF);
  tex.Set(1, 1, 0xFFFFFFFF);
  Texture fb(2, 2, 0xFF000000);
  SoftwareRenderer r(fb);
  // Local space y up, 2x2 units, mapped to pixels with a y flip: the texture shows upright.
  Affine2 worldToPixels{1, 0, 0, -1, 0, 2};
  // The matrix sends y to 2 - y, so the local top edge y = 2 lands on pixel row 0, where the
  // texture's row 0 is expected.
  r.DrawQuad(&tex, {0, 0, 2, 2}, worldToPixels * SoftwareRenderer::UnitToLocal({0, 0, 2, 2}),
             Color::White(), r.bounds());
  EXPECT_EQ(fb.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(fb.At(1, 0), 0xFF00FF00u);
  EXPECT_EQ(fb.At(0, 1), 0xFF0000FFu);
}

TEST(RenderSoftwareRenderer, RotatedQuadKeepsItsArea) {
  Texture fb(64, 64, 0xFF000000);
  SoftwareRenderer r(fb);
  // Read from the right: scale to 20x20, centre on the origin, turn by 45 degrees, move to the
  // middle. The half diagonal is about 14.1, so no corner leaves the 64x64 buffer and the clip
  // takes nothing from the count.
  Affine2 m = Affine2::Translate(32, 32) * Affine2::Rotate(std::numbers::pi_v<float> / 4) *
              Affine2::Translate(-10, -10) * Affine2::Scale(20, 20);
  r.DrawQuad(nullptr, {}, m, Color::White(), r.bounds());
  EXPECT_NEAR(CountPixels(fb, 0xFFFFFFFF), 400, 20);
}

TEST(RenderSoftwareRenderer, RadialFillDrawsAPieFromTheTopClockwise) {
  Texture fb(20, 20, 0xFF000000);
  SoftwareRenderer r(fb);
  r.DrawQuad(nullptr, {}, Affine2::Scale(20, 20), Color::White(), r.bounds(),
             {FillKind::Radial360, 0.25f});
  EXPECT_EQ(fb.At(15, 4), 0xFFFFFFFFu);  // upper right quarter
  EXPECT_EQ(fb.At(4, 4), 0xFF000000u);
  EXPECT_EQ(fb.At(15, 15), 0xFF000000u);
  // A quarter of 400 pixels is 100; the margin covers pixels along the two straight cuts.
  EXPECT_NEAR(CountPixels(fb, 0xFFFFFFFF), 100, 12);
}

TEST(RenderSoftwareRenderer, NineSliceKeepsCornerPixels) {
  Texture tex(9, 9, 0xFF808080);
  tex.Set(0, 0, 0xFFFF0000);
  AtlasSprite sprite{"frame", {0, 0, 9, 9}, {3, 3, 3, 3}};
  Texture fb(30, 30, 0xFF000000);
  SoftwareRenderer r(fb);
  Affine2 worldToPixels{1, 0, 0, -1, 0, 30};
  // The 3-pixel borders keep their size while the middle stretches from 3 to 24 pixels, so the red
  // texel covers (0, 0) alone.
  r.DrawSprite(tex, sprite, {0, 0, 30, 30}, worldToPixels, Color::White(), r.bounds());
  EXPECT_EQ(fb.At(0, 0), 0xFFFF0000u);  // the corner texel stays one pixel
  EXPECT_EQ(fb.At(1, 0), 0xFF808080u);
  EXPECT_EQ(fb.At(29, 29), 0xFF808080u);
}

TEST(RenderSoftwareRenderer, ScaledQuadsBlendNeighbouringTexelsWithoutDarkFringes) {
  Texture tex(2, 1);
  tex.Set(0, 0, 0xFF000000);
  tex.Set(1, 0, 0xFFFFFFFF);
  Texture fb(8, 1, 0xFF808080);
  SoftwareRenderer r(fb);
  r.DrawQuad(&tex, {0, 0, 2, 1}, Affine2::Scale(8, 1), Color::White(), r.bounds());
  EXPECT_EQ(fb.At(0, 0), 0xFF000000u);  // the ends keep their texels
  EXPECT_EQ(fb.At(7, 0), 0xFFFFFFFFu);
  int mid = static_cast<int>((fb.At(4, 0) >> 16) & 0xFF);
  EXPECT_GT(mid, 40);  // between them, a blend
  EXPECT_LT(mid, 215);
  // A white texel beside a transparent (black) one: the edge fades in alpha, not to grey.
  tex.Set(0, 0, 0x00000000);
  Texture clear(8, 1, 0);
  // Copy stores the sampled colour without mixing it with the target, so the pixel read below is
  // the filtered texel itself.
  SoftwareRenderer(clear).DrawQuad(&tex, {0, 0, 2, 1}, Affine2::Scale(8, 1), Color::White(),
                                   {0, 0, 8, 1}, {}, BlendMode::Copy);
  std::uint32_t edge = clear.At(4, 0);
  EXPECT_GT(edge >> 24, 0u);
  EXPECT_LT(edge >> 24, 255u);
  // The colour must stay pure white at partial alpha, so the transparent texel's black may not
  // weigh in.
  EXPECT_EQ(edge & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace engine
