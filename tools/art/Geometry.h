// Points and affine transforms for the art tool's vector drawing.
#pragma once

#include <cmath>

namespace daifugo::art {

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
  return {a.x * s, a.y * s};
}
inline double Length(Vec2 a) {
  return std::hypot(a.x, a.y);
}

// Row-major 2x3 matrix: x' = a*x + b*y + c, y' = d*x + e*y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

  static Affine Translate(double tx, double ty) { return {1, 0, tx, 0, 1, ty}; }
  static Affine Scale(double sx, double sy) { return {sx, 0, 0, 0, sy, 0}; }
  static Affine Rotate(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {c, -s, 0, s, c, 0};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
  // Applies `other` first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + b * o.d, a * o.b + b * o.e, a * o.c + b * o.f + c,
            d * o.a + e * o.d, d * o.b + e * o.e, d * o.c + e * o.f + f};
  }
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace daifugo::art
