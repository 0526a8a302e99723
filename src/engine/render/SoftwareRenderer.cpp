#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/render/BilinearSampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

using bilinear::Modulate;
using bilinear::Tint;

// Straight-alpha "over". An opaque destination (the frame buffer) takes the fast path.
inline std::uint32_t BlendOver(std::uint32_t src, std::uint32_t dst) {
  std::uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  std::uint32_t da = dst >> 24;
  if (da == 255) {
    std::uint32_t ia = 255 - sa;
    std::uint32_t rb = ((src & 0xFF00FF) * sa + (dst & 0xFF00FF) * ia + 0x800080) >> 8;
    std::uint32_t g = ((src & 0x00FF00) * sa + (dst & 0x00FF00) * ia + 0x008000) >> 8;
    return 0xFF000000u | (rb & 0xFF00FF) | (g & 0x00FF00);
  }
  float fa = sa / 255.0f, fd = da / 255.0f * (1.0f - fa);
  float oa = fa + fd;
  auto mix = [&](int shift) {
    float s = ((src >> shift) & 0xFF), d = ((dst >> shift) & 0xFF);
    return static_cast<std::uint32_t>((s * fa + d * fd) / oa + 0.5f);
  };
  return (static_cast<std::uint32_t>(oa * 255.0f + 0.5f) << 24) | (mix(16) << 16) | (mix(8) << 8) |
         mix(0);
}

// Solves lo <= u0 + du * x < hi for x; shrinks [xmin, xmax) to the solution.
void RestrictSpan(float u0, float du, float lo, float hi, float& xmin, float& xmax) {
  if (std::fabs(du) < 1e-9f) {
    if (u0 < lo || u0 >= hi) xmax = xmin;
    return;
  }
  float a = (lo - u0) / du, b = (hi - u0) / du;
  if (a > b) std::swap(a, b);
  xmin = std::max(xmin, a);
  xmax = std::min(xmax, b);
}

// Whether a small source rectangle holds one colour only (checked for up to 64 texels).
bool IsUniform(const Texture& t, RectF src) {
  int x0 = static_cast<int>(src.x), y0 = static_cast<int>(src.y);
  int x1 = static_cast<int>(std::ceil(src.x + src.w)),
      y1 = static_cast<int>(std::ceil(src.y + src.h));
  if (x0 < 0 || y0 < 0 || x1 > t.width() || y1 > t.height() || (x1 - x0) * (y1 - y0) > 64)
    return false;
  std::uint32_t first = t.At(x0, y0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (t.At(x, y) != first) return false;
  return true;
}

// Puts one colour onto a frame pixel: an opaque one replaces it, a clear one leaves it, the
// others blend over it.
inline void PutPixel(std::uint32_t color, std::uint32_t& pixel) {
  const std::uint32_t a = color >> 24;
  if (a == 255) {
    pixel = color;
  } else if (a != 0) {
    pixel = BlendOver(color, pixel);
  }
}

// "Over" for eight colours onto eight opaque pixels, exactly as BlendOver computes it: each
// channel (s * sa + d * (255 - sa) + 128) >> 8, opaque colours taken and clear ones left as
// they are.
#if defined(__SSE2__)
inline __m128i BlendFourOverOpaque(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
  auto mix = [&](__m128i s, __m128i d) {  // two pixels, one channel per 16-bit lane
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, sa), half),
                                      _mm_mullo_epi16(d, _mm_sub_epi16(full, sa)));
    return _mm_srli_epi16(sum, 8);
  };
  const __m128i low = mix(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
  const __m128i high = mix(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
  const __m128i mixed =
      _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m128i alpha = _mm_srli_epi32(src, 24);
  const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
  const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
  const __m128i blended = _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, mixed));
  return _mm_or_si128(_mm_and_si128(opaque, src), _mm_andnot_si128(opaque, blended));
}

inline void BlendEightOverOpaque(const std::uint32_t* c, std::uint32_t* row) {
  for (int k = 0; k < 8; k += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + k));
    __m128i* at = reinterpret_cast<__m128i*>(row + k);
    _mm_storeu_si128(at, BlendFourOverOpaque(src, _mm_loadu_si128(at)));
  }
}
#else
inline void BlendEightOverOpaque(const std::uint32_t* c, std::uint32_t* row) {
  for (int k = 0; k < 8; ++k) row[k] = BlendOver(c[k], row[k]);
}
#endif

// Whether eight colours are all opaque, all clear, or neither.
enum class EightAlpha { Opaque, Clear, Mixed };

#if defined(__SSE2__)
inline EightAlpha AlphaOfEight(const std::uint32_t* c) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 4));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i all = _mm_and_si128(_mm_and_si128(low, high), alpha);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, alpha)) == 0xFFFF) return EightAlpha::Opaque;
  const __m128i any = _mm_and_si128(_mm_or_si128(low, high), alpha);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF) {
    return EightAlpha::Clear;
  }
  return EightAlpha::Mixed;
}

inline void CopyEight(const std::uint32_t* c, std::uint32_t* p) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(c)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 4)));
}
#else
inline EightAlpha AlphaOfEight(const std::uint32_t* c) {
  const std::uint32_t all = c[0] & c[1] & c[2] & c[3] & c[4] & c[5] & c[6] & c[7];
  const std::uint32_t any = c[0] | c[1] | c[2] | c[3] | c[4] | c[5] | c[6] | c[7];
  if (all >> 24 == 255) return EightAlpha::Opaque;
  return any >> 24 == 0 ? EightAlpha::Clear : EightAlpha::Mixed;
}

inline void CopyEight(const std::uint32_t* c, std::uint32_t* p) {
  std::copy(c, c + 8, p);
}
#endif

// Puts n colours onto a frame row as PutPixel does; Copy replaces every pixel. Runs of eight
// opaque colours are copied, and of eight clear ones skipped, at once.
void PutRow(const std::uint32_t* colors, int n, std::uint32_t* row, BlendMode mode) {
  if (mode == BlendMode::Copy) {
    std::copy(colors, colors + n, row);
    return;
  }
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint32_t* c = colors + i;
    std::uint32_t* p = row + i;
    switch (AlphaOfEight(c)) {
      case EightAlpha::Opaque:
        CopyEight(c, p);
        break;
      case EightAlpha::Clear:
        break;
      case EightAlpha::Mixed:
        if (AlphaOfEight(p) == EightAlpha::Opaque) {
          BlendEightOverOpaque(c, p);
        } else {
          for (int k = 0; k < 8; ++k) PutPixel(c[k], p[k]);
        }
    }
  }
  for (; i < n; ++i) PutPixel(colors[i], row[i]);
}

// How many pixels from a 16.16 coordinate whose fraction is `frac`, stepped by one texel plus
// `excess`, land on consecutive texels.
inline std::int64_t ConsecutiveTexels(std::int64_t frac, std::int64_t excess) {
  if (excess == 0) return std::numeric_limits<std::int64_t>::max();
  if (excess > 0) return (65536 - frac + excess - 1) / excess;
  return frac / -excess + 1;
}

// Walks one row of an unfiltered quad: texel (tu >> 16), clamped to [sx0, sx1], for each of n
// pixels with tu stepped by stepU. Calls put(texels, count, at) for runs of consecutive texels
// landing on pixels [at, at + count): where a step of about one texel walks the texture row,
// whole runs at once.
template <typename Put>
void ForEachTexelRun(const std::uint32_t* texRow, std::int64_t tu, std::int64_t stepU, int sx0,
                     int sx1, int n, Put&& put) {
  const std::int64_t excess = stepU - 65536;
  const bool walks = excess > -4096 && excess < 4096;
  for (int i = 0; i < n;) {
    const std::int64_t index = tu >> 16;
    if (!walks || index < sx0 || index > sx1) {
      put(texRow + std::clamp(static_cast<int>(index), sx0, sx1), 1, i++);
      tu += stepU;
      continue;
    }
    const std::int64_t run = std::min({static_cast<std::int64_t>(n - i), sx1 - index + 1,
                                       ConsecutiveTexels(tu & 0xFFFF, excess)});
    put(texRow + index, static_cast<int>(run), i);
    i += static_cast<int>(run);
    tu += run * stepU;
  }
}

bool InsideFill(const QuadFill& fill, float u, float v) {
  if (fill.kind != FillKind::Radial360) return true;
  float dx = u - 0.5f, dy = 0.5f - v;
  float angle = std::atan2(dx, dy);  // 0 at the top, growing clockwise
  if (fill.invert) angle = -angle;
  if (angle < 0) angle += 2.0f * std::numbers::pi_v<float>;
  return angle <= fill.amount * 2.0f * std::numbers::pi_v<float>;
}

}  // namespace

void SoftwareRenderer::Clear(Color color) {
  target_.Fill(color.ToArgb());
}

void SoftwareRenderer::FillRect(RectI rect, Color color) {
  RectI r = rect.Intersect(bounds());
  std::uint32_t argb = color.ToArgb();
  for (int y = r.y; y < r.Bottom(); ++y) {
    std::uint32_t* row = target_.Row(y);
    for (int x = r.x; x < r.Right(); ++x) row[x] = BlendOver(argb, row[x]);
  }
  target_.Touch();
}

Affine2 SoftwareRenderer::UnitToLocal(RectF local) {
  return {local.w, 0, 0, -local.h, local.x, local.y + local.h};
}

void SoftwareRenderer::DrawQuad(const Texture* texture, RectF src, const Affine2& unitToScreen,
                                Color tint, RectI clip, const QuadFill& fill, BlendMode mode) {
  if (tint.a <= 0.0f && mode == BlendMode::Blend) return;
  if (fill.kind != FillKind::Full && fill.amount <= 0.0f) return;
  QuadFill f = fill;
  Affine2 m = unitToScreen;
  if (f.kind == FillKind::Horizontal && f.amount < 1.0f) {
    m = m * Affine2::Scale(f.amount, 1.0f);  // keep the left part of the quad and its texels
    src.w *= f.amount;
    f.kind = FillKind::Full;
  }
  if (texture && (texture->empty() || src.w <= 0 || src.h <= 0)) return;
  if (texture && IsUniform(*texture, src)) {
    // A one-colour sprite (a white square tinted into backgrounds and dims) is a solid quad.
    std::uint32_t texel = texture->At(static_cast<int>(src.x), static_cast<int>(src.y));
    tint = tint *
           Color::FromBytes((texel >> 16) & 0xFF, (texel >> 8) & 0xFF, texel & 0xFF, texel >> 24);
    texture = nullptr;
    if (tint.a <= 0.0f && mode == BlendMode::Blend) return;
  }
  RectI area = clip.Intersect(bounds());
  if (area.Empty()) return;

  Vec2f corners[4] = {m.Apply({0, 0}), m.Apply({1, 0}), m.Apply({0, 1}), m.Apply({1, 1})};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const auto& c : corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  int y0 = std::max(area.y, static_cast<int>(std::floor(minY)));
  int y1 = std::min(area.Bottom(), static_cast<int>(std::ceil(maxY)));
  if (y0 >= y1) return;

  const Affine2 inv = m.Inverse();
  const Tint t = bilinear::ToTint(tint);
  const std::uint32_t solid = tint.ToArgb();
  const int texW = texture ? texture->width() : 1, texH = texture ? texture->height() : 1;
  const int sx0 = std::clamp(static_cast<int>(src.x), 0, texW - 1);
  const int sy0 = std::clamp(static_cast<int>(src.y), 0, texH - 1);
  const int sx1 = std::clamp(static_cast<int>(std::ceil(src.x + src.w)) - 1, sx0, texW - 1);
  const int sy1 = std::clamp(static_cast<int>(std::ceil(src.y + src.h)) - 1, sy0, texH - 1);

  const bool plainTint = bilinear::IsPlain(t);
  const bool axisAligned = std::fabs(inv.b) < 1e-9f;
  // One texel to one pixel (the usual, unscaled sprite) needs no filtering.
  const bool oneToOne = axisAligned && texture &&
                        std::fabs(std::fabs(inv.a * src.w) - 1.0f) < 0.01f &&
                        std::fabs(std::fabs(inv.d * src.h) - 1.0f) < 0.01f;
  const bool filtered = texture && !oneToOne;
  // A row's sampled colours when they are not kept; reused, so drawing allocates nothing.
  static thread_local std::vector<std::uint32_t> scratch;
  // Filtered quads are the costly ones: kept colours are reused, new ones kept as drawn.
  QuadCache::Quad* keep = nullptr;
  if (cache_ && filtered && mode == BlendMode::Blend && f.kind == FillKind::Full) {
    const QuadCache::Key key = QuadCache::MakeKey(*texture, src, m, tint, area);
    if (const QuadCache::Quad* kept = cache_->Find(key)) {
      DrawKept(*kept);
      return;
    }
    const float boxPixels = (maxX - minX + 2.0f) * static_cast<float>(y1 - y0);
    keep = cache_->Begin(key, static_cast<std::size_t>(std::max(boxPixels, 0.0f)));
  }
  for (int py = y0; py < y1; ++py) {
    float cy = py + 0.5f;
    // u and v along this row as linear functions of the pixel centre x.
    float u0 = inv.c * cy + inv.tx + inv.a * 0.5f, du = inv.a;
    float v0 = inv.d * cy + inv.ty + inv.b * 0.5f, dv = inv.b;
    float xmin = static_cast<float>(area.x), xmax = static_cast<float>(area.Right());
    RestrictSpan(u0, du, 0.0f, 1.0f, xmin, xmax);
    RestrictSpan(v0, dv, 0.0f, 1.0f, xmin, xmax);
    int xs = std::max(area.x, static_cast<int>(std::ceil(xmin - 1e-4f)));
    int xe = std::min(area.Right(), static_cast<int>(std::ceil(xmax - 1e-4f)));
    if (xs >= xe) continue;
    std::uint32_t* row = target_.Row(py);
    if (!texture) {
      if (f.kind != FillKind::Radial360 && (mode == BlendMode::Copy || (solid >> 24) == 255)) {
        std::fill(row + xs, row + xe, solid);
        continue;
      }
      for (int px = xs; px < xe; ++px) {
        if (f.kind == FillKind::Radial360 && !InsideFill(f, u0 + du * px, v0 + dv * px)) continue;
        row[px] = mode == BlendMode::Copy ? solid : BlendOver(solid, row[px]);
      }
      continue;
    }
    // Texel coordinates in 16.16 fixed point, stepped per pixel.
    const float scaleU = src.w * 65536.0f, scaleV = src.h * 65536.0f;
    std::int64_t tu = static_cast<std::int64_t>((src.x * 65536.0f) + (u0 + du * xs) * scaleU);
    std::int64_t tv = static_cast<std::int64_t>((src.y * 65536.0f) + (v0 + dv * xs) * scaleV);
    const std::int64_t stepU = static_cast<std::int64_t>(du * scaleU);
    const std::int64_t stepV = static_cast<std::int64_t>(dv * scaleV);
    const bool radial = f.kind == FillKind::Radial360;
    if (keep) keep->spans.push_back({py, xs, xe, keep->colors.size()});
    // Turned or resized quads sample between texels, so edges and card faces stay smooth.
    auto smooth = [&]() {
      const bilinear::TexelGrid grid = bilinear::GridOf(*texture, sx0, sy0, sx1, sy1);
      if (radial) {
        for (int px = xs; px < xe; ++px, tu += stepU, tv += stepV) {
          if (!InsideFill(f, u0 + du * px, v0 + dv * px)) continue;
          const std::uint32_t color = Modulate(bilinear::Bilinear(grid, tu, tv), t);
          PutRow(&color, 1, row + px, mode);
        }
        return;
      }
      const int n = xe - xs;
      std::uint32_t* out;
      if (keep) {
        keep->colors.resize(keep->colors.size() + static_cast<std::size_t>(n));
        out = keep->colors.data() + keep->colors.size() - n;
      } else {
        scratch.resize(static_cast<std::size_t>(n));
        out = scratch.data();
      }
      bilinear::SampleRow(grid, {tu, tv, stepU, stepV}, t, n, out);
      PutRow(out, n, row + xs, mode);
    };
    if (filtered) {
      smooth();
      continue;
    }
    // One texel to one pixel: an upright quad reads one texture row per frame row.
    const std::uint32_t* texRow = texture->Row(std::clamp(static_cast<int>(tv >> 16), sy0, sy1));
    if (radial) {
      for (int px = xs; px < xe; ++px, tu += stepU) {
        if (!InsideFill(f, u0 + du * px, v0 + dv * px)) continue;
        const std::uint32_t color =
            Modulate(texRow[std::clamp(static_cast<int>(tu >> 16), sx0, sx1)], t);
        PutRow(&color, 1, row + px, mode);
      }
      continue;
    }
    std::uint32_t* const out = row + xs;
    ForEachTexelRun(texRow, tu, stepU, sx0, sx1, xe - xs,
                    [&](const std::uint32_t* texels, int count, int at) {
                      if (plainTint) {
                        PutRow(texels, count, out + at, mode);
                        return;
                      }
                      scratch.resize(static_cast<std::size_t>(count));
                      for (int k = 0; k < count; ++k) scratch[k] = Modulate(texels[k], t);
                      PutRow(scratch.data(), count, out + at, mode);
                    });
  }
  if (keep) cache_->Finish(*keep);
  target_.Touch();
}

void SoftwareRenderer::DrawKept(const QuadCache::Quad& quad) {
  for (const QuadCache::Span& span : quad.spans) {
    const std::uint32_t* colors = quad.colors.data() + span.offset;
    std::uint32_t* row = target_.Row(span.y) + span.x0;
    if (span.opaque) {
      std::copy(colors, colors + (span.x1 - span.x0), row);
    } else {
      PutRow(colors, span.x1 - span.x0, row, BlendMode::Blend);
    }
  }
  target_.Touch();
}

void SoftwareRenderer::DrawSprite(const Texture& texture, const AtlasSprite& sprite, RectF local,
                                  const Affine2& localToScreen, Color tint, RectI clip,
                                  const QuadFill& fill) {
  if (sprite.border.Any() && fill.kind == FillKind::Full) {
    DrawSliced(texture, sprite, local, localToScreen, tint, clip);
    return;
  }
  RectF src{static_cast<float>(sprite.rect.x), static_cast<float>(sprite.rect.y),
            static_cast<float>(sprite.rect.w), static_cast<float>(sprite.rect.h)};
  DrawQuad(&texture, src, localToScreen * UnitToLocal(local), tint, clip, fill);
}

void SoftwareRenderer::DrawSliced(const Texture& texture, const AtlasSprite& sprite, RectF local,
                                  const Affine2& localToScreen, Color tint, RectI clip) {
  const SpriteBorder& b = sprite.border;
  const RectI& r = sprite.rect;
  // Borders shrink together when the widget is smaller than the two borders.
  float kx = (b.left + b.right) > local.w && (b.left + b.right) > 0
                 ? local.w / static_cast<float>(b.left + b.right)
                 : 1.0f;
  float ky = (b.top + b.bottom) > local.h && (b.top + b.bottom) > 0
                 ? local.h / static_cast<float>(b.top + b.bottom)
                 : 1.0f;
  float srcX[4] = {float(r.x), float(r.x + b.left), float(r.x + r.w - b.right), float(r.x + r.w)};
  float srcY[4] = {float(r.y), float(r.y + b.top), float(r.y + r.h - b.bottom), float(r.y + r.h)};
  float dstX[4] = {local.x, local.x + b.left * kx, local.Right() - b.right * kx, local.Right()};
  // Local y is up: the texture's top row is at the rectangle's top.
  float dstY[4] = {local.Top(), local.Top() - b.top * ky, local.y + b.bottom * ky, local.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      RectF src{srcX[i], srcY[j], srcX[i + 1] - srcX[i], srcY[j + 1] - srcY[j]};
      RectF dst{dstX[i], dstY[j + 1], dstX[i + 1] - dstX[i], dstY[j] - dstY[j + 1]};
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
      DrawQuad(&texture, src, localToScreen * UnitToLocal(dst), tint, clip);
    }
  }
}

}  // namespace engine
