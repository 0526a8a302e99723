// An entry that moves a three-component value of a transform from its value at append time
// to an end value. An axis whose start and end are equal takes the end value as it is.
#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Vec3.h"
#include "foundation/tween/MyTweenEasing.h"
#include "foundation/tween/TweenInfo.h"

namespace daifugo {

class TweenInfoV3 : public TweenInfo {
 public:
  TweenInfoV3(engine::Object& owner, engine::Vec3 start, engine::Vec3 end, Easing easing)
      : ownerT(&owner), sv3(start), ev3(end), easing(std::move(easing)) {}

  engine::Vec3 GetValue(float v) const;

  engine::Ref<engine::Object> ownerT;
  engine::Vec3 sv3;
  engine::Vec3 ev3;
  Easing easing;
};

}  // namespace daifugo
