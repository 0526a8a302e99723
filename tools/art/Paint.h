// What a filled shape is coloured with: one colour or a linear or radial gradient.
#pragma once

#include <vector>

#include "Colour.h"
#include "Geometry.h"

namespace daifugo::art {

class Paint {
 public:
  struct Stop {
    float at;
    Colour colour;
  };

  Paint(Colour solid) : stops_{{0, solid}} {}  // NOLINT: a colour is a paint
  static Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
  // Vertical gradient, the usual case for buttons and ribbons.
  static Paint Vertical(double top, double bottom, Colour a, Colour b);
  static Paint Radial(Vec2 centre, double radius, std::vector<Stop> stops);

  Colour At(double x, double y) const;

 private:
  enum class Kind { kSolid, kLinear, kRadial };
  Paint() = default;
  Colour Lookup(double t) const;

  Kind kind_ = Kind::kSolid;
  Vec2 p0_{}, p1_{};
  double radius_ = 1;
  std::vector<Stop> stops_;
};

}  // namespace daifugo::art
