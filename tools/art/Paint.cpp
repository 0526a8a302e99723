/*
 * Turns a position into a colour. The factories store the geometry and stops, At reduces a point
 * to a fraction from 0 to 1 along the gradient, and Lookup blends the two stops around it. A solid
 * paint skips that and returns its single stop.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace daifugo::art {

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  Paint p;
  p.kind_ = Kind::kLinear;
  p.p0_ = from;
  p.p1_ = to;
  p.stops_ = std::move(stops);
  return p;
}

Paint Paint::Vertical(double top, double bottom, Colour a, Colour b) {
  return Linear({0, top}, {0, bottom}, {{0, a}, {1, b}});
}

Paint Paint::Radial(Vec2 centre, double radius, std::vector<Stop> stops) {
  Paint p;
  p.kind_ = Kind::kRadial;
  p.p0_ = centre;
  p.radius_ = radius;
  p.stops_ = std::move(stops);
  return p;
}

// Needs at least one stop, in ascending order. With stops at 0.2 and 0.6, t = 0.3 gives a weight
// of 0.25 between them; before the first or after the last stop the end colour holds.
Colour Paint::Lookup(double t) const {
  if (t <= stops_.front().at) return stops_.front().colour;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].at) {
      const Stop& a = stops_[i - 1];
      const Stop& b = stops_[i];
      const double span = b.at - a.at;
      return Mix(a.colour, b.colour, span > 0 ? static_cast<float>((t - a.at) / span) : 1.0f);
    }
  }
  return stops_.back().colour;
}

Colour Paint::At(double x, double y) const {
  switch (kind_) {
    case Kind::kSolid:
      return stops_.front().colour;
    case Kind::kLinear: {
      const Vec2 d = p1_ - p0_;
      const double len2 = d.x * d.x + d.y * d.y;
      // Projects the point onto the line p0 to p1. Coinciding ends would divide by zero, so they
      // take the first stop.
      const double t = len2 > 0 ? ((x - p0_.x) * d.x + (y - p0_.y) * d.y) / len2 : 0;
      return Lookup(std::clamp(t, 0.0, 1.0));
    }
    case Kind::kRadial:
      return Lookup(std::clamp(std::hypot(x - p0_.x, y - p0_.y) / radius_, 0.0, 1.0));
  }
  return stops_.front().colour;
}

}  // namespace daifugo::art
