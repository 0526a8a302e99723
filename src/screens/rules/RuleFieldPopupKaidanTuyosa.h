// The sequence-strength row: a drop-down over a boolean option that never shows as off.
#pragma once

#include <string>

#include "screens/rules/RuleFieldPopup.h"

namespace daifugo {

class RuleFieldPopupKaidanTuyosa : public RuleFieldPopup {
 public:
  explicit RuleFieldPopupKaidanTuyosa(std::string paramName);

  bool isEnabled() const override { return true; }
};

}  // namespace daifugo
