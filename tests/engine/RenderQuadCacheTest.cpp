/*
 * Checks that a quad drawn from the QuadCache gives the same pixels as one sampled afresh. Draw
 * renders a placement into a new frame, with a cache or with null for none, and the tests compare
 * whole frames. They also check when a kept quad stops matching, when it is dropped and which
 * quads are not kept at all. NextFrame marks the frame boundaries that decide how long an entry
 * lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/QuadCache.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

// A texture with varied colours and a half-transparent column, so filtering shows.
Texture Pattern() {
  Texture t(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t a = x == 7 ? 0x80u : 0xFFu;
      t.Set(x, y,
            (a << 24) | (static_cast<std::uint32_t>(x * 30) << 16) |
                (static_cast<std::uint32_t>(y * 30) << 8) | 0x40u);
    }
  }
  t.Touch();
  return t;
}

// One way to put the texture on screen: unitToScreen maps the unit square, so a scale of (30, 21)
// moved by (3, 4) covers x 3 to 33 and y 4 to 25.
struct Placement {
  std::string name;
  Affine2 unitToScreen;
  Color tint;
  RectI clip;
};

// Built once and returned by reference, so tests can hold on to an element.
const std::vector<Placement>& Placements() {
  static const std::vector<Placement> cases = {
      {"resized",
       Affine2::Translate(3, 4) * Affine2::Scale(30, 21),
       Color::White(),
       {0, 0, 40, 40}},
      {"turned",
       Affine2::Translate(20, 5) * Affine2::Rotate(0.4f) * Affine2::Scale(16, 22),
       Color::White(),
       {0, 0, 40, 40}},
      {"tinted and clipped",
       Affine2::Translate(-5, 2) * Affine2::Scale(33, 30),
       Color{0.5f, 1, 0.8f, 0.7f},
       {4, 6, 20, 17}},
  };
  return cases;
}

// The frame a placement gives over a background, drawn with the renderer given.
Texture Draw(const Texture& tex, const Placement& p, QuadCache* cache) {
  // Every draw starts from the same background; translucent texels blend with it, so leftovers of
  // an earlier draw would spoil the comparison.
  Texture fb(40, 40, 0xFF203040);
  SoftwareRenderer(fb, cache).DrawQuad(&tex, {0, 0, 8, 8}, p.unitToScreen, p.tint, p.clip);
  return fb;
}

TEST(RenderQuadCache, AKeptQuadDrawsTheSamePixelsAsSamplingAgain) {
  const Texture tex = Pattern();
  for (const Placement& p : Placements()) {
    SCOPED_TRACE(p.name);
    QuadCache cache;
    const Texture plain = Draw(tex, p, nullptr);
    const Texture first = Draw(tex, p, &cache);
    // Shows that the first draw stored the quad, so the next one really exercises the cache.
    ASSERT_EQ(cache.size(), 1u);
    const Texture kept = Draw(tex, p, &cache);
    EXPECT_EQ(first.pixels(), plain.pixels());
    EXPECT_EQ(kept.pixels(), plain.pixels());
    EXPECT_EQ(cache.size(), 1u);
  }
}

TEST(RenderQuadCache, AChangedTextureOrPlacementIsSampledAgain) {
  Texture tex = Pattern();
  const Placement& p = Placements()[0];
  QuadCache cache;
  Draw(tex, p, &cache);
  // A change made through the renderer gives the texture a new version.
  SoftwareRenderer(tex).FillRect({0, 0, 4, 8}, Color::FromBytes(255, 0, 0, 255));
  EXPECT_EQ(Draw(tex, p, &cache).pixels(), Draw(tex, p, nullptr).pixels());
  Placement moved = p;
  moved.unitToScreen = Affine2::Translate(0.5f, 0) * p.unitToScreen;
  EXPECT_EQ(Draw(tex, moved, &cache).pixels(), Draw(tex, moved, nullptr).pixels());
  // The original, the repainted texture and the half-pixel shift each have an entry; without
  // NextFrame the outdated ones stay.
  EXPECT_EQ(cache.size(), 3u);
}

TEST(RenderQuadCache, AQuadNotDrawnInTheFrameBeforeIsDropped) {
  const Texture tex = Pattern();
  QuadCache cache;
  cache.NextFrame();
  Draw(tex, Placements()[0], &cache);
  Draw(tex, Placements()[1], &cache);
  cache.NextFrame();
  Draw(tex, Placements()[0], &cache);
  // Only the first placement was drawn since the last call, so the second is dropped here.
  cache.NextFrame();
  EXPECT_EQ(cache.size(), 1u);
  cache.NextFrame();
  EXPECT_EQ(cache.size(), 0u);
  // The kept colours must go with their entries, or the budget would fill up over time.
  EXPECT_EQ(cache.colorCount(), 0u);
}

TEST(RenderQuadCache, QuadsBeyondTheBudgetAreDrawnWithoutBeingKept) {
  QuadCache cache;
  // One colour over the limit is enough for Begin to return null.
  EXPECT_EQ(cache.Begin(QuadCache::Key{}, QuadCache::kMaxColors + 1), nullptr);
  const Texture tex = Pattern();
  Texture fb(40, 40, 0xFF000000);
  // One-to-one quads cost no filtering and are never kept.
  SoftwareRenderer(fb, &cache)
      .DrawQuad(&tex, {0, 0, 8, 8}, Affine2::Scale(8, 8), Color::White(), {0, 0, 40, 40});
  EXPECT_EQ(cache.size(), 0u);
}

TEST(RenderQuadCache, TexturesMadeLaterNeverRepeatAVersion) {
  auto first = std::make_unique<Texture>(4, 4);
  const std::uint64_t version = first->version();
  first.reset();
  const Texture second(4, 4);
  // The second texture may get the memory the first one freed, so an address could not tell them
  // apart; the version must.
  EXPECT_NE(second.version(), version);
}

}  // namespace
}  // namespace engine
