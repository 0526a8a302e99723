// Makes its box collider cover the whole screen wherever the object sits: a full-screen
// touch catcher.
#pragma once

#include "engine/Component.h"

namespace daifugo {

class FillBoxCollider : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace daifugo
