// Draws textured and solid quads into a Texture (the frame buffer, or a label's text image)
// on the CPU. Screen space: pixels, origin top-left, y down. Every draw takes a clip
// rectangle, which is how panels clip their widgets.
#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/AtlasSprite.h"
#include "engine/render/Color.h"
#include "engine/render/QuadCache.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Blend, Copy };

// Part of a quad shown: all of it, a pie from the top clockwise, or a bar from the left.
enum class FillKind { Full, Radial360, Horizontal };

struct QuadFill {
  FillKind kind = FillKind::Full;
  float amount = 1.0f;  // 0..1
  bool invert = false;  // radial: counter-clockwise
};

class SoftwareRenderer {
 public:
  // With a cache, filtered quads drawn again as in the frame before reuse their colours.
  explicit SoftwareRenderer(Texture& target, QuadCache* cache = nullptr)
      : target_(target), cache_(cache) {}

  void Clear(Color color);
  void FillRect(RectI rect, Color color);

  // Draws `src` (texture pixels) of `texture` (null: a solid quad of the tint) onto the quad
  // that `unitToScreen` makes of the unit square, u to the right and v downwards in the
  // texture. The tint multiplies every texel.
  void DrawQuad(const Texture* texture, RectF src, const Affine2& unitToScreen, Color tint,
                RectI clip, const QuadFill& fill = {}, BlendMode mode = BlendMode::Blend);

  // Draws a sprite stretched over `local` (widget units, y up) mapped by `localToScreen`;
  // with a border the corners keep their size and the edges and centre stretch.
  void DrawSprite(const Texture& texture, const AtlasSprite& sprite, RectF local,
                  const Affine2& localToScreen, Color tint, RectI clip, const QuadFill& fill = {});

  // Maps the unit square onto a local rectangle (y up, texture top at the rectangle's top).
  static Affine2 UnitToLocal(RectF local);

  Texture& target() { return target_; }
  RectI bounds() const { return {0, 0, target_.width(), target_.height()}; }

 private:
  void DrawSliced(const Texture& texture, const AtlasSprite& sprite, RectF local,
                  const Affine2& localToScreen, Color tint, RectI clip);
  void DrawKept(const QuadCache::Quad& quad);
  Texture& target_;
  QuadCache* cache_;
};

}  // namespace engine
