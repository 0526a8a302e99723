/*
 * Integrates a feather's motion in fixed steps, so that its path does not depend on the frame
 * rate.
 */
#include "screens/boot/FeatherBody.h"

#include "engine/Time.h"

namespace daifugo {

void FeatherBody::Step() {
  onPhysicsStep.Raise(*this);
  const float h = kFixedStep;
  velocity = velocity + force_ * (h / mass);
  angularVelocity = angularVelocity + torque_ * (h / inertia);
  angularVelocity = angularVelocity * (1 - angularDrag * h);
  // Uses the velocity just updated, so a force already moves the body in its own step.
  position = position + velocity * h;
  rotation = rotation + angularVelocity * h;
  force_ = {};
  torque_ = {};
}

void FeatherBody::Advance(double seconds) {
  pending_ += seconds;
  // The remainder waits for later frames: 0.05 s runs two steps and leaves about 0.01 s.
  while (pending_ >= kFixedStep) {
    pending_ -= kFixedStep;
    Step();
  }
}

void FeatherBody::Update() {
  Advance(engine::Time::deltaTime());
}

}  // namespace daifugo
