// Axis-aligned rectangles in floats (world and screen space) and ints (pixels).
#pragma once

#include <algorithm>

namespace engine {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: the minimum corner
  float Right() const { return x + w; }
  float Top() const { return y + h; }
  // Half-open: with x = 0 and w = 10, 0 is inside and 10 is not, so rectangles sharing an edge
  // never both claim a point on it.
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  // Disjoint inputs give zero size, not negative: x spans 0..4 and 6..9 yield x = 6, w = max(0, 4
  // - 6) = 0, which Empty() reports.
  RectF Intersect(const RectF& o) const {
    float nx = std::max(x, o.x), ny = std::max(y, o.y);
    float nr = std::min(Right(), o.Right()), nt = std::min(Top(), o.Top());
    return {nx, ny, std::max(0.0f, nr - nx), std::max(0.0f, nt - ny)};
  }
  bool operator==(const RectF&) const = default;
};

struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  // Exclusive, like Right(): the last pixel row is Bottom() - 1.
  int Bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  RectI Intersect(const RectI& o) const {
    int nx = std::max(x, o.x), ny = std::max(y, o.y);
    int nr = std::min(Right(), o.Right()), nb = std::min(Bottom(), o.Bottom());
    return {nx, ny, std::max(0, nr - nx), std::max(0, nb - ny)};
  }
  bool operator==(const RectI&) const = default;
};

}  // namespace engine
