#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

struct Tint {
  std::uint32_t r, g, b, a;  // 0..256
};

Tint ToTint(Color c) {
  auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

inline std::uint32_t Modulate(std::uint32_t texel, const Tint& t) {
  std::uint32_t a = (((texel >> 24) & 0xFF) * t.a) >> 8;
  std::uint32_t r = (((texel >> 16) & 0xFF) * t.r) >> 8;
  std::uint32_t g = (((texel >> 8) & 0xFF) * t.g) >> 8;
  std::uint32_t b = ((texel & 0xFF) * t.b) >> 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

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

// Four neighbouring texels (top-left, top-right, bottom-left, bottom-right) blended by the
// 8-bit fractions fx and fy. Colour is weighted by alpha, so transparent texels lend no colour
// to edges.
// With alpha, colour is weighted by it; kept out of line, as opaque texels are the usual case.
std::uint32_t Mix4Alpha(const std::uint32_t (&c)[4], const std::uint32_t (&w)[4]) {
  std::uint64_t wa = 0, r = 0, g = 0, b = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint64_t k = static_cast<std::uint64_t>(w[i]) * (c[i] >> 24);
    wa += k;
    r += k * ((c[i] >> 16) & 0xFF);
    g += k * ((c[i] >> 8) & 0xFF);
    b += k * (c[i] & 0xFF);
  }
  if (wa == 0) return 0;
  std::uint32_t a = static_cast<std::uint32_t>((wa + 32768) >> 16);
  return (a << 24) | static_cast<std::uint32_t>(r / wa) << 16 |
         static_cast<std::uint32_t>(g / wa) << 8 | static_cast<std::uint32_t>(b / wa);
}

inline std::uint32_t Mix4(const std::uint32_t (&c)[4], std::uint32_t fx, std::uint32_t fy) {
  const bool same = (c[0] == c[1]) & (c[0] == c[2]) & (c[0] == c[3]);
  const std::uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
  if ((c[0] & c[1] & c[2] & c[3]) >> 24 != 255) return same ? c[0] : Mix4Alpha(c, w);
  // All opaque: a plain weighted mean, computed either way so that no branch is missed.
  std::uint32_t rb = 0, g = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t k = w[i] >> 8;  // 0..256
    rb += (c[i] & 0xFF00FF) * k;
    g += (c[i] & 0x00FF00) * k;
  }
  const std::uint32_t mean = 0xFF000000u | ((rb >> 8) & 0xFF00FF) | ((g >> 8) & 0x00FF00);
  return same ? c[0] : mean;
}

// The texel grid position of a 16.16 fixed-point coordinate: the texel left of (or above) it
// and the 8-bit fraction towards the next one. Texel centres sit at +0.5.
struct TexelStep {
  int index;
  std::uint32_t frac;
};
inline TexelStep ToTexel(std::int64_t coord) {
  const std::int64_t c = coord - 32768;
  return {static_cast<int>(c >> 16), static_cast<std::uint32_t>((c >> 8) & 0xFF)};
}

// The texel colour at 16.16 fixed-point texel coordinates, blended from the four nearest
// texels of the source rectangle [x0, x1] × [y0, y1].
std::uint32_t Bilinear(const Texture& t, std::int64_t u, std::int64_t v, int x0, int y0, int x1,
                       int y1) {
  const TexelStep h = ToTexel(u), vt = ToTexel(v);
  int ax = std::clamp(h.index, x0, x1), bx = std::clamp(h.index + 1, x0, x1);
  int ay = std::clamp(vt.index, y0, y1), by = std::clamp(vt.index + 1, y0, y1);
  const std::uint32_t c[4] = {t.Row(ay)[ax], t.Row(ay)[bx], t.Row(by)[ax], t.Row(by)[bx]};
  return Mix4(c, h.frac, vt.frac);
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

// Samples a row of n pixels of a filtered quad from 16.16 texel coordinates stepped per pixel,
// tinted, into out: the colours before blending. Everything is passed by value, so stores to the
// frame cannot make the compiler read the coordinates and bounds again.
void SampleRow(const Texture& tex, std::int64_t tu, std::int64_t tv, std::int64_t stepU,
               std::int64_t stepV, int sx0, int sy0, int sx1, int sy1, Tint t, int n,
               std::uint32_t* out) {
  if (stepV == 0) {
    // A row of a resized upright quad reads the same two texel rows throughout.
    const TexelStep vt = ToTexel(tv);
    const std::uint32_t* top = tex.Row(std::clamp(vt.index, sy0, sy1));
    const std::uint32_t* bottom = tex.Row(std::clamp(vt.index + 1, sy0, sy1));
    for (int i = 0; i < n; ++i, tu += stepU) {
      const TexelStep h = ToTexel(tu);
      const int ax = std::clamp(h.index, sx0, sx1), bx = std::clamp(h.index + 1, sx0, sx1);
      const std::uint32_t c[4] = {top[ax], top[bx], bottom[ax], bottom[bx]};
      out[i] = Modulate(Mix4(c, h.frac, vt.frac), t);
    }
    return;
  }
  for (int i = 0; i < n; ++i, tu += stepU, tv += stepV) {
    out[i] = Modulate(Bilinear(tex, tu, tv, sx0, sy0, sx1, sy1), t);
  }
}

// Puts n colours onto a frame row: opaque ones replace the pixel, clear ones leave it, the
// others blend over it; Copy replaces every pixel.
void PutRow(const std::uint32_t* colors, int n, std::uint32_t* row, BlendMode mode) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t color = colors[i];
    const std::uint32_t a = color >> 24;
    if (mode == BlendMode::Copy || a == 255) {
      row[i] = color;
    } else if (a != 0) {
      row[i] = BlendOver(color, row[i]);
    }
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
  const Tint t = ToTint(tint);
  const std::uint32_t solid = tint.ToArgb();
  const int texW = texture ? texture->width() : 1, texH = texture ? texture->height() : 1;
  const int sx0 = std::clamp(static_cast<int>(src.x), 0, texW - 1);
  const int sy0 = std::clamp(static_cast<int>(src.y), 0, texH - 1);
  const int sx1 = std::clamp(static_cast<int>(std::ceil(src.x + src.w)) - 1, sx0, texW - 1);
  const int sy1 = std::clamp(static_cast<int>(std::ceil(src.y + src.h)) - 1, sy0, texH - 1);

  const bool plainTint = t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256;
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
    auto span = [&]<bool kAxis, bool kPlain, bool kCopy>() {
      const std::uint32_t* texRow =
          kAxis ? texture->Row(std::clamp(static_cast<int>(tv >> 16), sy0, sy1)) : nullptr;
      for (int px = xs; px < xe; ++px, tu += stepU, tv += stepV) {
        if (radial && !InsideFill(f, u0 + du * px, v0 + dv * px)) continue;
        int tx = std::clamp(static_cast<int>(tu >> 16), sx0, sx1);
        std::uint32_t texel =
            kAxis ? texRow[tx] : texture->Row(std::clamp(static_cast<int>(tv >> 16), sy0, sy1))[tx];
        std::uint32_t color = kPlain ? texel : Modulate(texel, t);
        std::uint32_t a = color >> 24;
        if (kCopy || a == 255) {
          row[px] = color;
        } else if (a != 0) {
          row[px] = BlendOver(color, row[px]);
        }
      }
    };
    if (keep) keep->spans.push_back({py, xs, xe, keep->colors.size()});
    // Turned or resized quads sample between texels, so edges and card faces stay smooth.
    auto smooth = [&]() {
      if (radial) {
        for (int px = xs; px < xe; ++px, tu += stepU, tv += stepV) {
          if (!InsideFill(f, u0 + du * px, v0 + dv * px)) continue;
          const std::uint32_t color = Modulate(Bilinear(*texture, tu, tv, sx0, sy0, sx1, sy1), t);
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
      SampleRow(*texture, tu, tv, stepU, stepV, sx0, sy0, sx1, sy1, t, n, out);
      PutRow(out, n, row + xs, mode);
    };
    const bool copy = mode == BlendMode::Copy;
    if (filtered) {
      smooth();
    } else if (axisAligned && plainTint && !copy) {
      span.template operator()<true, true, false>();
    } else if (axisAligned && !copy) {
      span.template operator()<true, false, false>();
    } else if (!copy) {
      span.template operator()<false, false, false>();
    } else {
      span.template operator()<false, false, true>();
    }
  }
  if (keep) cache_->Finish(*keep);
  target_.Touch();
}

void SoftwareRenderer::DrawKept(const QuadCache::Quad& quad) {
  for (const QuadCache::Span& span : quad.spans) {
    PutRow(quad.colors.data() + span.offset, span.x1 - span.x0, target_.Row(span.y) + span.x0,
           BlendMode::Blend);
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
