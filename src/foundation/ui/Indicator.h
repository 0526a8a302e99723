// A busy spinner: one full turn a second in the negative direction about the view axis, and
// a light that brightens from 0 to 1 and dims back over 2 s, endlessly.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec3.h"
#include "engine/ui/Sprite.h"

namespace daifugo {

class Indicator : public engine::Component {
 public:
  static inline const engine::Vec3 to{0, 0, -360};
  engine::Ref<engine::ui::Sprite> lightSp;
  engine::Ref<engine::Object> t;
  float time = 0;
  float timeAlpha = 0;

  // One frame of dt seconds.
  void Advance(float dt);

 protected:
  void Start() override { t = &object(); }
  void Update() override;
};

}  // namespace daifugo
