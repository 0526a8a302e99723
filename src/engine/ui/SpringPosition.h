// Moves its object's local position towards a target with a spring-like ease (a share of the
// remaining distance each frame, by `strength` per second); snaps and raises `onFinished`
// once it is within a tenth of a unit, then switches itself off.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vec3.h"

namespace engine::ui {

class SpringPosition : public Component {
 public:
  // Starts (or retargets) the spring on the object.
  static SpringPosition* Begin(Object& object, Vec3 target, float strength);

  Vec3 target;
  float strength = 10.0f;
  Event<> onFinished;

  // Advances by `dt` seconds; Update does it with the frame's delta.
  void Step(float dt);

 protected:
  void Update() override;
};

}  // namespace engine::ui
