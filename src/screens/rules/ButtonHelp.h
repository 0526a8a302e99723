// A click opens a new help window with the help text stored under paramName, titled
// spriteName.
#pragma once

#include <string>

#include "engine/Component.h"

namespace daifugo {

class ButtonHelp : public engine::Component {
 public:
  std::string paramName;
  std::string spriteName;

  void Awake() override;
  void OnClick();
};

}  // namespace daifugo
