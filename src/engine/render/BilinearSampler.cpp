#include "engine/render/BilinearSampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::bilinear {
namespace {

// Four neighbouring texels (top-left, top-right, bottom-left, bottom-right) blended by the
// weights w. With alpha, colour is weighted by it, so transparent texels lend no colour to
// edges; kept out of line, as opaque texels are the usual case.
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

// The four texels blended by the 8-bit fractions fx and fy. Opaque texels take a plain weighted
// mean with 8-bit weights (w >> 8); four equal texels give their colour.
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

// Samples a row one pixel at a time, tinted unless kPlain (a white tint changes nothing).
// Everything is passed by value, so stores to out cannot make the compiler read the
// coordinates and bounds again.
template <bool kPlain>
void SampleRowAs(const TexelGrid grid, std::int64_t tu, std::int64_t tv, const std::int64_t stepU,
                 const std::int64_t stepV, const Tint t, const int n, std::uint32_t* out) {
  auto tinted = [&t](std::uint32_t color) { return kPlain ? color : Modulate(color, t); };
  if (stepV == 0) {
    // A row of a resized upright quad reads the same two texel rows throughout.
    const TexelStep vt = ToTexel(tv);
    const std::uint32_t* top = grid.Row(vt.index);
    const std::uint32_t* bottom = grid.Row(vt.index + 1);
    for (int i = 0; i < n; ++i, tu += stepU) {
      const TexelStep h = ToTexel(tu);
      const int ax = grid.Column(h.index), bx = grid.Column(h.index + 1);
      const std::uint32_t c[4] = {top[ax], top[bx], bottom[ax], bottom[bx]};
      out[i] = tinted(Mix4(c, h.frac, vt.frac));
    }
    return;
  }
  for (int i = 0; i < n; ++i, tu += stepU, tv += stepV) out[i] = tinted(Bilinear(grid, tu, tv));
}

#if defined(__SSE2__)

// The texels at columns ax and bx of a row, in the low 64 bits.
inline __m128i LoadPair(const std::uint32_t* row, int ax, int bx) {
  if (bx == ax + 1) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + ax));
  return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row[ax])),
                            _mm_cvtsi32_si128(static_cast<int>(row[bx])));
}

// The four texels around one pixel, in Mix4's order.
inline __m128i Neighbours(const TexelGrid& grid, std::int64_t u, std::int64_t v) {
  const int column = ToTexel(u).index, row = ToTexel(v).index;
  const int ax = grid.Column(column), bx = grid.Column(column + 1);
  return _mm_unpacklo_epi64(LoadPair(grid.Row(row), ax, bx), LoadPair(grid.Row(row + 1), ax, bx));
}

// The low 32 bits of a coordinate less half a texel: bits 8..15 hold Mix4's fraction.
inline int Low32(std::int64_t coord) {
  return static_cast<int>(static_cast<std::uint32_t>(coord - 32768));
}

// Low 32 bits of four pixels' coordinates, first in the lowest lane.
inline __m128i FourCoords(std::int64_t c, std::int64_t step) {
  return _mm_setr_epi32(Low32(c), Low32(c + step), Low32(c + 2 * step), Low32(c + 3 * step));
}

// The per-channel weights of one corner for four pixels: pixels 0 and 1 in low, 2 and 3 in
// high, each weight repeated over the pixel's four channels (16-bit lanes). `k` holds the four
// pixels' weights in its low (kHigh false) or high 64 bits.
template <bool kHigh>
inline void SpreadWeights(__m128i k, __m128i& low, __m128i& high) {
  const __m128i pairs = kHigh ? _mm_unpackhi_epi16(k, k) : _mm_unpacklo_epi16(k, k);
  low = _mm_unpacklo_epi32(pairs, pairs);
  high = _mm_unpackhi_epi32(pairs, pairs);
}

// Where four pixels read their texels, from coordinates as FourCoords gives them: the grid
// offsets of their top-left texels, when all four read a column and the next, a row and the
// next, inside the grid. The coordinates' low 32 bits give the texels only where the whole row
// lies well within 32 bits, and the offsets come from 16-bit products: `exact` says both hold.
struct FourOffsets {
  FourOffsets(const TexelGrid& grid, const RowWalk& w, int n)
      : lastColumn(_mm_set1_epi32(grid.x1)),
        lastRow(_mm_set1_epi32(grid.y1)),
        beforeColumn(_mm_set1_epi32(grid.x0 - 1)),
        beforeRow(_mm_set1_epi32(grid.y0 - 1)),
        stride(_mm_set1_epi32(static_cast<int>((grid.stride << 16) | 1))) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 30;
    auto within = [](std::int64_t c) { return c > -kLimit && c < kLimit; };
    const std::int64_t last = n > 0 ? n - 1 : 0;
    exact = within(w.u) && within(w.v) && within(w.u + last * w.stepU) &&
            within(w.v + last * w.stepV) && grid.stride < 32768 && grid.y1 < 32768;
  }
  // False when a pixel reads outside; else the offsets in `at`.
  bool Inside(__m128i u, __m128i v, std::int32_t (&at)[4]) const {
    if (!exact) return false;
    const __m128i column = _mm_srai_epi32(u, 16), row = _mm_srai_epi32(v, 16);
    const __m128i inside = _mm_and_si128(
        _mm_and_si128(_mm_cmpgt_epi32(column, beforeColumn), _mm_cmpgt_epi32(lastColumn, column)),
        _mm_and_si128(_mm_cmpgt_epi32(row, beforeRow), _mm_cmpgt_epi32(lastRow, row)));
    if (_mm_movemask_epi8(inside) != 0xFFFF) return false;
    // column * 1 + row * stride, from the 16-bit halves (column, row).
    const __m128i offsets = _mm_madd_epi16(_mm_or_si128(_mm_slli_epi32(row, 16), column), stride);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), offsets);
    return true;
  }
  __m128i lastColumn, lastRow, beforeColumn, beforeRow, stride;
  bool exact;
};

// The four texels at a grid offset, found inside the grid by FourOffsets.
inline __m128i NeighboursAt(const TexelGrid& grid, std::int32_t at) {
  const std::uint32_t* top = grid.pixels + at;
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + grid.stride)));
}

// Mix4 of four opaque pixels, or false (out untouched) when a texel is not opaque. u and v hold
// the pixels' coordinates as FourCoords gives them.
template <bool kPlain>
inline bool MixFourOpaque(const TexelGrid& grid, const FourOffsets& offsets, const RowWalk& w,
                          __m128i u, __m128i v, __m128i tint, std::uint32_t* out) {
  __m128i p0, p1, p2, p3;
  std::int32_t at[4];
  if (offsets.Inside(u, v, at)) {
    p0 = NeighboursAt(grid, at[0]);
    p1 = NeighboursAt(grid, at[1]);
    p2 = NeighboursAt(grid, at[2]);
    p3 = NeighboursAt(grid, at[3]);
  } else {
    p0 = Neighbours(grid, w.u, w.v);
    p1 = Neighbours(grid, w.u + w.stepU, w.v + w.stepV);
    p2 = Neighbours(grid, w.u + 2 * w.stepU, w.v + 2 * w.stepV);
    p3 = Neighbours(grid, w.u + 3 * w.stepU, w.v + 3 * w.stepV);
  }
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i all = _mm_and_si128(_mm_and_si128(p0, p1), _mm_and_si128(p2, p3));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) != 0xFFFF) return false;
  // Corner i of the four pixels in ci.
  const __m128i top01 = _mm_unpacklo_epi32(p0, p1), top23 = _mm_unpacklo_epi32(p2, p3);
  const __m128i bottom01 = _mm_unpackhi_epi32(p0, p1), bottom23 = _mm_unpackhi_epi32(p2, p3);
  const __m128i c[4] = {_mm_unpacklo_epi64(top01, top23), _mm_unpackhi_epi64(top01, top23),
                        _mm_unpacklo_epi64(bottom01, bottom23),
                        _mm_unpackhi_epi64(bottom01, bottom23)};
  // Weights (a * b) >> 8 of 9-bit factors, as the high half of (a << 7) * (b << 1).
  const __m128i byte = _mm_set1_epi32(0xFF), full = _mm_set1_epi16(256);
  const __m128i fractions = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(u, 8), byte),
                                            _mm_and_si128(_mm_srli_epi32(v, 8), byte));
  const __m128i fx = _mm_unpacklo_epi64(fractions, fractions);
  const __m128i fy = _mm_unpackhi_epi64(fractions, fractions);
  const __m128i across = _mm_slli_epi16(_mm_unpacklo_epi64(_mm_sub_epi16(full, fx), fx), 7);
  const __m128i upper = _mm_mulhi_epu16(across, _mm_slli_epi16(_mm_sub_epi16(full, fy), 1));
  const __m128i lower = _mm_mulhi_epu16(across, _mm_slli_epi16(fy, 1));
  __m128i wl[4], wh[4];
  SpreadWeights<false>(upper, wl[0], wh[0]);
  SpreadWeights<true>(upper, wl[1], wh[1]);
  SpreadWeights<false>(lower, wl[2], wh[2]);
  SpreadWeights<true>(lower, wl[3], wh[3]);
  // Weights add up to at most 256, so every sum fits 16 bits.
  const __m128i zero = _mm_setzero_si128();
  __m128i low = zero, high = zero;
  for (int i = 0; i < 4; ++i) {
    low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(c[i], zero), wl[i]));
    high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(c[i], zero), wh[i]));
  }
  const __m128i mean =
      _mm_or_si128(_mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)), alpha);
  const __m128i same =
      _mm_and_si128(_mm_cmpeq_epi32(c[0], c[1]),
                    _mm_and_si128(_mm_cmpeq_epi32(c[0], c[2]), _mm_cmpeq_epi32(c[0], c[3])));
  __m128i color = _mm_or_si128(_mm_and_si128(same, c[0]), _mm_andnot_si128(same, mean));
  if constexpr (!kPlain) {
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(color, zero), tint), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(color, zero), tint), 8);
    color = _mm_packus_epi16(lo, hi);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), color);
  return true;
}

template <bool kPlain>
void SampleRowFour(const TexelGrid grid, RowWalk w, const Tint t, const int n, std::uint32_t* out) {
  const __m128i tint =
      _mm_setr_epi16(static_cast<short>(t.b), static_cast<short>(t.g), static_cast<short>(t.r),
                     static_cast<short>(t.a), static_cast<short>(t.b), static_cast<short>(t.g),
                     static_cast<short>(t.r), static_cast<short>(t.a));
  __m128i u = FourCoords(w.u, w.stepU), v = FourCoords(w.v, w.stepV);
  const __m128i stepU = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(4 * w.stepU)));
  const __m128i stepV = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(4 * w.stepV)));
  const FourOffsets offsets(grid, w, n);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    if (!MixFourOpaque<kPlain>(grid, offsets, w, u, v, tint, out + i)) {
      SampleRowAs<kPlain>(grid, w.u, w.v, w.stepU, w.stepV, t, 4, out + i);
    }
    w.u += 4 * w.stepU, w.v += 4 * w.stepV;
    u = _mm_add_epi32(u, stepU), v = _mm_add_epi32(v, stepV);
  }
  SampleRowAs<kPlain>(grid, w.u, w.v, w.stepU, w.stepV, t, n - i, out + i);
}

#endif

}  // namespace

Tint ToTint(Color c) {
  auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

std::uint32_t Bilinear(const TexelGrid& grid, std::int64_t u, std::int64_t v) {
  const TexelStep h = ToTexel(u), vt = ToTexel(v);
  const int ax = grid.Column(h.index), bx = grid.Column(h.index + 1);
  const std::uint32_t* top = grid.Row(vt.index);
  const std::uint32_t* bottom = grid.Row(vt.index + 1);
  const std::uint32_t c[4] = {top[ax], top[bx], bottom[ax], bottom[bx]};
  return Mix4(c, h.frac, vt.frac);
}

void SampleRowOneByOne(const TexelGrid& grid, const RowWalk& w, Tint t, int n, std::uint32_t* out) {
  if (IsPlain(t)) {
    SampleRowAs<true>(grid, w.u, w.v, w.stepU, w.stepV, t, n, out);
  } else {
    SampleRowAs<false>(grid, w.u, w.v, w.stepU, w.stepV, t, n, out);
  }
}

void SampleRow(const TexelGrid& grid, const RowWalk& w, Tint t, int n, std::uint32_t* out) {
#if defined(__SSE2__)
  if (IsPlain(t)) {
    SampleRowFour<true>(grid, w, t, n, out);
  } else {
    SampleRowFour<false>(grid, w, t, n, out);
  }
#else
  SampleRowOneByOne(grid, w, t, n, out);
#endif
}

}  // namespace engine::bilinear
