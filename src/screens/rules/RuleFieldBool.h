// An on/off row: its "On" and "Off" buttons light up after the bound option.
#pragma once

#include <string>

#include "screens/rules/RuleField.h"

namespace daifugo {

class RuleFieldBool : public RuleField {
 public:
  explicit RuleFieldBool(std::string paramName);

  ButtonRule* buttonOn = nullptr;
  ButtonRule* buttonOff = nullptr;

  void UpdateTitle() override;
  // The clicks of "On" and "Off" (ignored unless the view is changeable).
  void OnButtonOn() { Click(Int2Obj(1)); }
  void OnButtonOff() { Click(Int2Obj(0)); }
};

}  // namespace daifugo
