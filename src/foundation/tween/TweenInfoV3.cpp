/*
 * Eases a vector axis by axis, with one fraction and one easing for all three.
 */
#include "foundation/tween/TweenInfoV3.h"

namespace daifugo {
namespace {

float Axis(const Easing& easing, float s, float e, float v) {
  // An axis without distance keeps its exact value, whatever the easing would return.
  return s == e ? e : easing(s, e, v);
}

}  // namespace

engine::Vec3 TweenInfoV3::GetValue(float v) const {
  return {Axis(easing, sv3.x, ev3.x, v), Axis(easing, sv3.y, ev3.y, v),
          Axis(easing, sv3.z, ev3.z, v)};
}

}  // namespace daifugo
