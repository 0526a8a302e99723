// Beside a ButtonRuleOpenDetial: while the server asks for backward compatibility, the button
// opens the older detail window (WindowDetailBackward) instead.
#pragma once

#include <string>

#include "engine/Component.h"
#include "screens/rules/ButtonRuleOpenDetial.h"

namespace daifugo {

class ButtonRuleOpenDetailBackward : public engine::Component {
 public:
  std::string WindowDetailBackward{ButtonRuleOpenDetial::kWindowDetailBackward};

  void Awake() override;
};

}  // namespace daifugo
