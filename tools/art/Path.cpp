/*
 * Builds outlines as plain polygons and turns them into antialiased coverage. Curves are flattened
 * to points as they are added, so transforming and rasterizing handle nothing but straight edges.
 * Whole shapes are wound one way and holes the other, and Rasterize adds up these directions to
 * decide what is inside. A contour needs no closing point, because its last point is joined to its
 * first.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>

namespace daifugo::art {
namespace {

constexpr int kCurveSteps = 24;
constexpr int kSubScanlines = 16;

// Shoelace formula; the sign tells the winding. The unit square (0,0), (1,0), (1,1), (0,1) gives
// +1, and the reversed order gives -1.
double SignedArea(const Path::Contour& c) {
  double a = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Vec2& p = c[i];
    const Vec2& q = c[(i + 1) % c.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

}  // namespace

Path& Path::MoveTo(Vec2 p) {
  contours_.push_back({p});
  last_ = p;
  return *this;
}

// Extends whichever contour was added last, even a closed one or a whole shape, so a separate
// outline has to begin with MoveTo. With no contour yet, it starts from last_, initially the
// origin.
Path& Path::LineTo(Vec2 p) {
  if (contours_.empty()) contours_.push_back({last_});
  contours_.back().push_back(p);
  last_ = p;
  return *this;
}

Path& Path::QuadTo(Vec2 c, Vec2 p) {
  // Copied because each LineTo moves last_, while the formula needs the curve's original start.
  const Vec2 s = last_;
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
    LineTo(s * (u * u) + c * (2 * u * t) + p * (t * t));
  }
  return *this;
}

Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
  const Vec2 s = last_;
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
    LineTo(s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
  }
  return *this;
}

Path& Path::Close() {
  // Adds no point; it only moves the pen back to the contour's start for a following curve.
  if (!contours_.empty() && !contours_.back().empty()) last_ = contours_.back().front();
  return *this;
}

void Path::OrientPositive(Contour& c, bool hole) {
  const bool positive = SignedArea(c) > 0;
  // Solids end up with positive area and holes with negative, so a hole over one solid sums to
  // winding 0 and stays unfilled.
  if (positive == hole) std::reverse(c.begin(), c.end());
}

Path& Path::Rect(double x, double y, double w, double h, bool hole) {
  Contour c{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  OrientPositive(c, hole);
  contours_.push_back(std::move(c));
  return *this;
}

Path& Path::RoundRect(double x, double y, double w, double h, double r, bool hole) {
  // A larger radius would make the corner arcs cross, so it is capped at half the shorter side.
  r = std::min({r, w / 2, h / 2});
  Contour c;
  const Vec2 centres[4] = {
      {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= kCurveSteps / 2; ++i) {
      // Corner k sweeps a quarter turn from (k - 1) * 90 degrees: k = 0 goes from -90 to 0, the
      // top right when y points down.
      const double ang = (k - 1) * kPi / 2 + (kPi / 2) * i / (kCurveSteps / 2);
      c.push_back({centres[k].x + r * std::cos(ang), centres[k].y + r * std::sin(ang)});
    }
  }
  OrientPositive(c, hole);
  contours_.push_back(std::move(c));
  return *this;
}

Path& Path::Ellipse(Vec2 ctr, double rx, double ry, bool hole) {
  // More points for larger shapes: a radius of 40 gets 60, and the limits are 24 and 256.
  const int n = std::clamp(static_cast<int>(std::max(rx, ry) * 1.5), 24, 256);
  Contour c;
  for (int i = 0; i < n; ++i) {
    const double ang = 2 * kPi * i / n;
    c.push_back({ctr.x + rx * std::cos(ang), ctr.y + ry * std::sin(ang)});
  }
  OrientPositive(c, hole);
  contours_.push_back(std::move(c));
  return *this;
}

Path& Path::Star(Vec2 ctr, int points, double outer, double inner, double rotation) {
  Contour c;
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    // The quarter turn back puts the first outer point straight up; five points give ten vertices
    // 36 degrees apart.
    const double ang = rotation - kPi / 2 + kPi * i / points;
    c.push_back({ctr.x + r * std::cos(ang), ctr.y + r * std::sin(ang)});
  }
  OrientPositive(c, false);
  contours_.push_back(std::move(c));
  return *this;
}

Path& Path::Polygon(const std::vector<Vec2>& points) {
  Contour c = points;
  OrientPositive(c, false);
  contours_.push_back(std::move(c));
  return *this;
}

Path& Path::Stroke(const std::vector<Vec2>& pts, double width, bool closed) {
  const double r = width / 2;
  const size_t n = pts.size();
  const size_t segs = closed ? n : n - 1;
  // The n >= 2 test also guards the unsigned n - 1, which wraps round for an empty list.
  for (size_t i = 0; i < segs && n >= 2; ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % n];
    const Vec2 d = b - a;
    const double len = Length(d);
    if (len <= 0) continue;
    const Vec2 nrm{-d.y / len * r, d.x / len * r};
    // Each quad and circle is wound positively, so their overlaps raise the winding instead of
    // cancelling. A single point leaves just a dot.
    Polygon({a + nrm, b + nrm, b - nrm, a - nrm});
  }
  for (const Vec2& p : pts) Circle(p, r);
  return *this;
}

Path& Path::Append(const Path& other) {
  contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
  return *this;
}

Path Path::Transformed(const Affine& m) const {
  Path out = *this;
  for (Contour& c : out.contours_) {
    for (Vec2& p : c) p = m.Apply(p);
  }
  return out;
}

Mask Path::Rasterize(int width, int height) const {
  Mask mask(width, height);
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  // Starting values are swapped on purpose: without edges the row range is empty and the mask
  // stays blank.
  double minY = height, maxY = 0;
  for (const Contour& c : contours_) {
    for (size_t i = 0; i < c.size(); ++i) {
      const Vec2 p = c[i], q = c[(i + 1) % c.size()];
      // Horizontal edges cross no sample line and would divide by zero below.
      if (p.y == q.y) continue;
      edges.push_back(p.y < q.y ? Edge{p.x, p.y, q.x, q.y, 1} : Edge{q.x, q.y, p.x, p.y, -1});
      minY = std::min({minY, p.y, q.y});
      maxY = std::max({maxY, p.y, q.y});
    }
  }
  const int rowFrom = std::max(0, static_cast<int>(std::floor(minY)));
  const int rowTo = std::min(height, static_cast<int>(std::ceil(maxY)));
  // A span reaching the right border has ib equal to width, so the buffer needs a slot beyond the
  // last pixel.
  std::vector<float> acc(static_cast<size_t>(width) + 2);
  std::vector<std::pair<double, int>> hits;
  for (int row = rowFrom; row < rowTo; ++row) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int s = 0; s < kSubScanlines; ++s) {
      const double y = row + (s + 0.5) / kSubScanlines;
      hits.clear();
      for (const Edge& e : edges) {
        // Half-open range: a vertex shared by two edges running on in the same vertical direction
        // counts once, not twice.
        if (y < e.y0 || y >= e.y1) continue;
        hits.emplace_back(e.x0 + (y - e.y0) / (e.y1 - e.y0) * (e.x1 - e.x0), e.dir);
      }
      std::sort(hits.begin(), hits.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < hits.size(); ++i) {
        winding += hits[i].second;
        if (winding == 0) continue;
        const double a = std::clamp(hits[i].first, 0.0, static_cast<double>(width));
        const double b = std::clamp(hits[i + 1].first, 0.0, static_cast<double>(width));
        if (b <= a) continue;
        // Partial pixels get their exact share: a span from 2.25 to 4.5 adds 0.75, 1 and 0.5 to
        // pixels 2, 3 and 4.
        const int ia = static_cast<int>(a), ib = static_cast<int>(b);
        if (ia == ib) {
          acc[ia] += static_cast<float>(b - a);
        } else {
          acc[ia] += static_cast<float>(ia + 1 - a);
          for (int x = ia + 1; x < ib; ++x) acc[x] += 1.0f;
          acc[ib] += static_cast<float>(b - ib);
        }
      }
    }
    for (int x = 0; x < width; ++x) mask(x, row) = std::min(1.0f, acc[x] / kSubScanlines);
  }
  return mask;
}

}  // namespace daifugo::art
