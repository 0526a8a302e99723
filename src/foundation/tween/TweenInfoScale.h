// Scales the tween's object (local scale).
#pragma once

#include "engine/Object.h"
#include "foundation/tween/TweenInfoV3.h"

namespace daifugo {

class TweenInfoScale : public TweenInfoV3 {
 public:
  // The start is the scale at construction, so a second scale entry appended before any step
  // begins from the same value as the first.
  TweenInfoScale(engine::Object& owner, engine::Vec3 end, Easing easing)
      : TweenInfoV3(owner, owner.localScale(), end, std::move(easing)) {}
  void Update(float v) override {
    if (engine::Object* o = ownerT.get()) o->SetLocalScale(GetValue(v));
  }
};

}  // namespace daifugo
