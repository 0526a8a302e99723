// The time bank's circle when the rule gives unlimited time: one colour fills over the
// previous one every 10 s, and the cycle repeats every 30 s while the input is open.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"

namespace daifugo {

class ActionTimerViewInfinity : public engine::Component {
 public:
  engine::Ref<engine::ui::Sprite> circleTop;
  engine::Ref<engine::ui::Sprite> circleUnder;
  float time = 0;
  float timeMax = 30;

  static ActionTimerViewInfinity& Build(engine::Object& root);

  void SetVisible(bool visible);
  // Advances the cycle by dt seconds and shows it (Update does it with the frame's delta).
  void Step(float dt);

 protected:
  void Update() override;
};

}  // namespace daifugo
