// Closed polygonal contours built from lines and curves, filled with the non-zero rule.
#pragma once

#include <vector>

#include "Geometry.h"
#include "Mask.h"

namespace daifugo::art {

class Path {
 public:
  using Contour = std::vector<Vec2>;

  Path& MoveTo(Vec2 p);
  Path& LineTo(Vec2 p);
  Path& QuadTo(Vec2 c, Vec2 p);
  Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
  Path& Close();

  // Whole shapes; `hole` reverses the winding so the shape cuts out of what it overlaps.
  Path& Rect(double x, double y, double w, double h, bool hole = false);
  Path& RoundRect(double x, double y, double w, double h, double r, bool hole = false);
  Path& Ellipse(Vec2 c, double rx, double ry, bool hole = false);
  Path& Circle(Vec2 c, double r, bool hole = false) { return Ellipse(c, r, r, hole); }
  Path& Star(Vec2 c, int points, double outer, double inner, double rotation = 0);
  Path& Polygon(const std::vector<Vec2>& points);
  // A thick line with round ends and joins.
  Path& Stroke(const std::vector<Vec2>& points, double width, bool closed = false);
  Path& Append(const Path& other);

  Path Transformed(const Affine& m) const;
  const std::vector<Contour>& contours() const { return contours_; }

  // Coverage of the path over a width x height grid, 16 sub-scanlines per pixel.
  Mask Rasterize(int width, int height) const;

 private:
  void OrientPositive(Contour& c, bool hole);
  std::vector<Contour> contours_;
  Vec2 last_{};
};

}  // namespace daifugo::art
