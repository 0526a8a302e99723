/*
 * Computes eased values as start plus distance times a curve of the fraction v; only the linear
 * one clamps v itself.
 */
#include "foundation/tween/MyTweenEasing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace daifugo {

float EaseLinerValue(float s, float e, float v) {
  return s + (e - s) * std::clamp(v, 0.0f, 1.0f);
}

float EaseExpoInValue(float s, float e, float v) {
  return (e - s) * std::pow(2.0f, 10.0f * (v - 1.0f)) + s;
}

float EaseExpoOutValue(float s, float e, float v) {
  return (e - s) * (1.0f - std::pow(2.0f, -10.0f * v)) + s;
}

float EaseBackInValue(float s, float e, float v) {
  // Dips behind the start first: from 0 to 100, v = 0.5 gives about -8.8.
  return (e - s) * v * v * (2.70158f * v - 1.70158f) + s;
}

float EaseBounceOutValue(float s, float e, float v) {
  float b;
  if (v < 1.0f / 2.75f) {
    b = 7.5625f * v * v;
  } else if (v < 2.0f / 2.75f) {
    const float u = v - 1.5f / 2.75f;
    b = 7.5625f * u * u + 0.75f;
  } else if (v < 2.5f / 2.75f) {
    const float u = v - 2.25f / 2.75f;
    b = 7.5625f * u * u + 0.9375f;
  } else {
    // The last of four parabolas; at v = 1 its square term is 0.015625, which brings b to exactly
    // 1.
    const float u = v - 2.625f / 2.75f;
    b = 7.5625f * u * u + 0.984375f;
  }
  return (e - s) * b + s;
}

float EaseOutCircValue(float s, float e, float v) {
  const float u = v - 1.0f;
  // The max keeps rounding or a v below 0 from handing sqrt a negative number.
  return (e - s) * std::sqrt(std::max(0.0f, 1.0f - u * u)) + s;
}

float EaseOutSineValue(float s, float e, float v) {
  return (e - s) * std::sin(v * std::numbers::pi_v<float> / 2.0f) + s;
}

}  // namespace daifugo
