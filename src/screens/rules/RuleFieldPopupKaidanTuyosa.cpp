/*
 * Sets up a drop-down row of its own kind over a boolean parameter.
 */
#include "screens/rules/RuleFieldPopupKaidanTuyosa.h"

namespace daifugo {

RuleFieldPopupKaidanTuyosa::RuleFieldPopupKaidanTuyosa(std::string paramName)
    : RuleFieldPopup(std::move(paramName), Kind::PopupKaidanTuyosa, ParamType::Bool) {}

}  // namespace daifugo
