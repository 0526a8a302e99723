#pragma once
// The feathers' stand-in for a rigid body of the engine's 3D physics: a fixed-step
// integrator of one body's position, velocity and spin. Forces and torques added between two
// steps act during the next step; an impulse changes the velocity at once. Listeners of
// onPhysicsStep (the air resistance) add their forces at the start of every step.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vec3.h"

namespace daifugo {

class FeatherBody : public engine::Component {
 public:
  static constexpr float kFixedStep = 0.02f;

  float mass = 1;
  float inertia = 0.02f;  // a feather is light about its axes: torques spin it readily
  float angularDrag = 0.05f;
  engine::Vec3 position;
  engine::Vec3 velocity;
  engine::Vec3 rotation;         // Euler angles in degrees
  engine::Vec3 angularVelocity;  // degrees per second
  engine::Event<FeatherBody&> onPhysicsStep;

  // A force over the next step (the engine's default force mode).
  void AddForce(engine::Vec3 force) { force_ = force_ + force; }
  void AddTorque(engine::Vec3 torque) { torque_ = torque_ + torque; }
  // One fixed step of kFixedStep seconds.
  void Step();
  // Runs the fixed steps that `seconds` of frame time make due.
  void Advance(double seconds);

 protected:
  void Update() override;

 private:
  engine::Vec3 force_;
  engine::Vec3 torque_;
  double pending_ = 0;
};

}  // namespace daifugo
