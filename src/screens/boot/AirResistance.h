#pragma once
// Drag on a feather's body: every physics step adds −coefficient × the body's velocity.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "screens/boot/FeatherBody.h"

namespace daifugo {

class AirResistance : public engine::Component {
 public:
  float coefficient = 1;
  engine::Ref<FeatherBody> rigidbody;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::EventHandle handle_{};
};

}  // namespace daifugo
