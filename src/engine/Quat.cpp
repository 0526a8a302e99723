#include "engine/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

Quat AxisAngle(Vec3 axis, float degrees) {
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A value a hair below 360 after rounding reads as 0.
  return d >= 359.9999f ? 0.0f : d;
}

}  // namespace

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::FromEuler(Vec3 d) {
  // Applied to a vector: Z first, then X, then Y.
  return AxisAngle({0, 1, 0}, d.y) * AxisAngle({1, 0, 0}, d.x) * AxisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::Rotate(Vec3 v) const {
  const Quat p{v.x, v.y, v.z, 0};
  const Quat r = (*this) * p * Inverse();
  return {r.x, r.y, r.z};
}

Vec3 Quat::ToEuler() const {
  // Inverse of FromEuler's Y * X * Z composition.
  const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  const float ex = std::asin(sinX);
  float ey = 0;
  float ez = 0;
  if (std::fabs(sinX) < 0.99999f) {
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Gimbal lock: fold the whole turn into y.
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

}  // namespace engine
