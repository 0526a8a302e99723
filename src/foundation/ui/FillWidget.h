// Sizes its widget to the whole screen (less the padding) when it starts, and centres it on
// each filled axis.
#pragma once

#include "engine/Component.h"

namespace daifugo {

class FillWidget : public engine::Component {
 public:
  bool fillWidth = true;
  bool fillHeight = true;
  float paddingX = 0;
  float paddingY = 0;

 protected:
  void Start() override;
};

}  // namespace daifugo
