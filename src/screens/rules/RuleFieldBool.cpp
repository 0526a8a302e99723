/*
 * After the title, exactly one button is lit: 0 lights "Off", any other value "On". Both are
 * passed as equal, so a mismatch shows on the title alone.
 */
#include "screens/rules/RuleFieldBool.h"

#include "screens/rules/ButtonRule.h"

namespace daifugo {

RuleFieldBool::RuleFieldBool(std::string paramName)
    : RuleField(std::move(paramName), Kind::Bool, ParamType::Bool) {}

void RuleFieldBool::UpdateTitle() {
  RuleField::UpdateTitle();
  if (buttonOn != nullptr) buttonOn->SetValue(value() != 0, true);
  if (buttonOff != nullptr) buttonOff->SetValue(value() == 0, true);
}

}  // namespace daifugo
