/*
 * Turns elapsed frame time into an angle and an opacity, each from its own wrapping clock.
 */
#include "foundation/ui/Indicator.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"

namespace daifugo {

void Indicator::Update() {
  Advance(static_cast<float>(engine::Time::deltaTime()));
}

void Indicator::Advance(float dt) {
  // The remainder is kept, so the turn does not jerk: 0.98 + 0.05 goes on at 0.03.
  time = std::fmod(time + dt, 1.0f);
  if (engine::Object* o = t.get()) o->SetLocalEulerAngles(to * time);
  timeAlpha = std::fmod(timeAlpha + dt, 2.0f);
  if (engine::ui::Sprite* s = lightSp.get())
    s->SetAlpha(timeAlpha <= 1.0f ? timeAlpha : 2.0f - timeAlpha);
}

}  // namespace daifugo
