/*
 * Begin reuses the object's spring or adds one, and each step starts from the object's present
 * position, so moves made by other code are carried along.
 */
#include "engine/ui/SpringPosition.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/ui/UiHost.h"

namespace engine::ui {

SpringPosition* SpringPosition::Begin(Object& object, Vec3 target, float strength) {
  SpringPosition* s = object.GetComponent<SpringPosition>();
  if (!s) s = object.AddComponent<SpringPosition>();
  s->target = target;
  s->strength = strength;
  s->SetEnabled(true);
  return s;
}

void SpringPosition::Step(float dt) {
  Object& o = host::OwnerOf(*this);
  Vec3 p = o.localPosition();
  // Frame-rate independent: the remaining distance shrinks by e^(-strength·dt).
  float keep = std::exp(-strength * dt);
  Vec3 next = target + (p - target) * keep;
  // The exponential ease by itself just gets closer and closer, so this is what ends it.
  if ((next - target).Length() < 0.1f) {
    o.SetLocalPosition(target);
    // Off before the event, so a listener can call Begin and keep it on.
    SetEnabled(false);
    onFinished.Raise();
    return;
  }
  o.SetLocalPosition(next);
}

void SpringPosition::Update() {
  Step(host::DeltaTime());
}

}  // namespace engine::ui
