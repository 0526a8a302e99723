// Moves the tween's object (local position).
#pragma once

#include "engine/Object.h"
#include "foundation/tween/TweenInfoV3.h"

namespace daifugo {

class TweenInfoMove : public TweenInfoV3 {
 public:
  // The start is fixed here; a position set during the delay is overwritten by the first Update,
  // which does nothing once the object is gone.
  TweenInfoMove(engine::Object& owner, engine::Vec3 end, Easing easing)
      : TweenInfoV3(owner, owner.localPosition(), end, std::move(easing)) {}
  void Update(float v) override {
    if (engine::Object* o = ownerT.get()) o->SetLocalPosition(GetValue(v));
  }
};

}  // namespace daifugo
