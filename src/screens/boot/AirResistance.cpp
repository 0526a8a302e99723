/*
 * Hooks a drag force onto the sibling FeatherBody's physics step and unhooks it on destruction,
 * because the handler captures this component.
 */
#include "screens/boot/AirResistance.h"

#include "engine/Object.h"

namespace daifugo {

void AirResistance::Awake() {
  rigidbody = object().GetComponent<FeatherBody>();
  if (!rigidbody) return;
  handle_ = rigidbody->onPhysicsStep.Add(
      [this](FeatherBody& body) { body.AddForce(body.velocity * -coefficient); });
}

void AirResistance::OnDestroy() {
  if (rigidbody) rigidbody->onPhysicsStep.Remove(handle_);
}

}  // namespace daifugo
