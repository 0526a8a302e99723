// The easing functions of the tween engine: (start, end, fraction of the pass) -> value.
// The exponential ones carry no end correction, so they stop 1/1024 of the distance short.
#pragma once

#include <functional>

namespace daifugo {

using Easing = std::function<float(float start, float end, float value)>;

float EaseLinerValue(float s, float e, float v);
float EaseExpoInValue(float s, float e, float v);
float EaseExpoOutValue(float s, float e, float v);
float EaseBackInValue(float s, float e, float v);
float EaseBounceOutValue(float s, float e, float v);
float EaseOutCircValue(float s, float e, float v);
float EaseOutSineValue(float s, float e, float v);

}  // namespace daifugo
