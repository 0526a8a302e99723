/*
 * Derives new coverage masks from existing ones: softened, grown, cut or strengthened. Each
 * operation leaves its source unchanged and returns a mask of the same size, so calls can be
 * chained; whatever lies outside the grid counts as uncovered.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>

namespace daifugo::art {
namespace {

// One horizontal or vertical box pass over a line of `n` values with the given stride.
void BoxPass(const float* in, float* out, int n, int stride, int r) {
  // Slides a sum of 2r+1 samples along the line, so the cost per sample doesn't grow with r. With
  // r = 1 a lone 1.0 becomes three values of 1/3. The buffers must differ, because samples behind
  // i are read again as they leave the window.
  const float k = 1.0f / static_cast<float>(2 * r + 1);
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? in[i * stride] : 0.0f;
  for (int i = 0; i < n; ++i) {
    out[i * stride] = sum * k;
    const int add = i + r + 1, drop = i - r;
    sum += (add < n ? in[add * stride] : 0.0f) - (drop >= 0 ? in[drop * stride] : 0.0f);
  }
}

}  // namespace

Mask Mask::Blurred(int radius) const {
  if (radius <= 0) return *this;
  Mask a = *this, b = *this;
  const int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    // Rows go from a to b and columns back from b to a, so a holds the result after each pass.
    for (int y = 0; y < h_; ++y)
      BoxPass(&a.v_[static_cast<size_t>(y) * w_], &b.v_[static_cast<size_t>(y) * w_], w_, 1, r);
    for (int x = 0; x < w_; ++x) BoxPass(&b.v_[x], &a.v_[x], h_, w_, r);
  }
  return a;
}

Mask Mask::Dilated(int radius) const {
  Mask out(w_, h_);
  std::vector<int> span(static_cast<size_t>(2 * radius + 1));
  for (int dy = -radius; dy <= radius; ++dy) {
    // Half-width of the brush on each row: radius 2 gives 0, 1, 2, 1, 0.
    span[dy + radius] = static_cast<int>(std::floor(std::sqrt(radius * radius - dy * dy + 0.5)));
  }
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float m = 0;
      for (int dy = -radius; dy <= radius && m < 1.0f; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= h_) continue;
        const int s = span[dy + radius];
        const float* row = &v_[static_cast<size_t>(yy) * w_];
        for (int xx = std::max(0, x - s); xx <= std::min(w_ - 1, x + s); ++xx)
          m = std::max(m, row[xx]);
      }
      out(x, y) = m;
    }
  }
  return out;
}

Mask Mask::Minus(const Mask& other, int dx, int dy) const {
  Mask out = *this;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) out(x, y) = std::max(0.0f, At(x, y) - other.At(x - dx, y - dy));
  }
  return out;
}

Mask Mask::Scaled(float k) const {
  Mask out = *this;
  for (float& v : out.v_) v = std::min(1.0f, v * k);
  return out;
}

}  // namespace daifugo::art
