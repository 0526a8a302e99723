// On a tall screen, lifts a bottom anchor above the extra height: the corners by a fixed
// fraction, the bottom centre by half of the height beyond the design aspect.
#pragma once

#include "engine/Component.h"

namespace daifugo {

class AdjustUIAnchor : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace daifugo
