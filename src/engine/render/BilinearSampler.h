// Bilinear sampling of texture rows for the software renderer, from 16.16 fixed-point texel
// coordinates. SampleRow takes four opaque pixels at a time with SSE2 where it is available;
// SampleRowOneByOne takes one pixel at a time. Both use the same integer maths, so they give the
// same colours bit for bit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine::bilinear {

struct Tint {
  std::uint32_t r, g, b, a;  // 0..256
};

Tint ToTint(Color c);
inline bool IsPlain(const Tint& t) {
  return t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256;
}

inline std::uint32_t Modulate(std::uint32_t texel, const Tint& t) {
  std::uint32_t a = (((texel >> 24) & 0xFF) * t.a) >> 8;
  std::uint32_t r = (((texel >> 16) & 0xFF) * t.r) >> 8;
  std::uint32_t g = (((texel >> 8) & 0xFF) * t.g) >> 8;
  std::uint32_t b = ((texel & 0xFF) * t.b) >> 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The texels of a source rectangle [x0, x1] × [y0, y1], addressed without going through the
// texture on every read. Reads outside the rectangle take its nearest edge texel.
struct TexelGrid {
  const std::uint32_t* pixels;
  std::ptrdiff_t stride;
  int x0, y0, x1, y1;
  const std::uint32_t* Row(int y) const { return pixels + stride * std::clamp(y, y0, y1); }
  int Column(int x) const { return std::clamp(x, x0, x1); }
};

inline TexelGrid GridOf(const Texture& t, int x0, int y0, int x1, int y1) {
  return {t.Row(0), t.width(), x0, y0, x1, y1};
}

// The texel colour at 16.16 fixed-point texel coordinates, blended from the four nearest texels
// of the grid.
std::uint32_t Bilinear(const TexelGrid& grid, std::int64_t u, std::int64_t v);

// A row of pixels in texel coordinates: the first pixel's, and the step from one to the next.
struct RowWalk {
  std::int64_t u, v, stepU, stepV;
};

// The colours of n pixels along a row, tinted, into out.
void SampleRow(const TexelGrid& grid, const RowWalk& walk, Tint tint, int n, std::uint32_t* out);
void SampleRowOneByOne(const TexelGrid& grid, const RowWalk& walk, Tint tint, int n,
                       std::uint32_t* out);

}  // namespace engine::bilinear
