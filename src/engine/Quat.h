#pragma once

#include "engine/Vec3.h"

namespace engine {

// A unit quaternion for rotations. Euler angles are degrees applied about Z, then X, then Y
// (the usual order of phone game engines), so a 2D rotation is just its z angle.
struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static Quat Identity() { return {}; }
  static Quat FromEuler(Vec3 degrees);
  Vec3 ToEuler() const;  // degrees, each in [0, 360)
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 Rotate(Vec3 v) const;

  friend Quat operator*(Quat a, Quat b);
};

}  // namespace engine
