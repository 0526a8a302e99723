// Turns the tween's object (local Euler angles, degrees).
#pragma once

#include "engine/Object.h"
#include "foundation/tween/TweenInfoV3.h"

namespace daifugo {

class TweenInfoRotate : public TweenInfoV3 {
 public:
  TweenInfoRotate(engine::Object& owner, engine::Vec3 end, Easing easing)
      : TweenInfoV3(owner, owner.localEulerAngles(), end, std::move(easing)) {}
  void Update(float v) override {
    if (engine::Object* o = ownerT.get()) o->SetLocalEulerAngles(GetValue(v));
  }
};

}  // namespace daifugo
