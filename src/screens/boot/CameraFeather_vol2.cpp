/*
 * Projects feather positions onto the interface with a simple perspective camera. Start takes the
 * field of view and view height from the screen metrics, and Project uses both.
 */
#include "screens/boot/CameraFeather_vol2.h"

#include <cmath>
#include <numbers>

#include "foundation/ui/ScreenMetrics.h"

namespace daifugo {

// Only screens taller than 2:1 widen the angle: a ratio of 2.2 gives 64 degrees. A width of zero
// keeps the current value and avoids the division.
float CameraFeather_vol2::FieldOfViewFor(float width, float height, float current) {
  if (width <= 0) return current;
  const float ratio = height / width;
  return ratio > 2 ? (ratio - 2) * 20 + 60 : current;
}

void CameraFeather_vol2::Start() {
  const ScreenMetrics metrics = ScreenMetrics::For(object());
  fieldOfView = FieldOfViewFor(static_cast<float>(metrics.width),
                               static_cast<float>(metrics.height), fieldOfView);
  viewHeight = metrics.pixelSizeAdjustment * static_cast<float>(metrics.height);
}

CameraFeather_vol2::Projected CameraFeather_vol2::Project(engine::Vec3 world) const {
  // Dividing by 360 rather than 180 yields half the angle, in radians.
  const float halfAngle = fieldOfView * std::numbers::pi_v<float> / 360;
  const float focal = viewHeight / 2 / std::tan(halfAngle);
  // Held at 1 or more, so a point at or behind the camera cannot divide by zero or flip the image.
  const float depth = std::max(1.0f, distance + world.z);
  const float scale = focal / depth;
  return {{world.x * scale, world.y * scale}, scale};
}

}  // namespace daifugo
