// The help button of a detail row's title: the help key is the row's option, the window's
// title the row's caption.
#pragma once

#include "screens/rules/ButtonHelp.h"

namespace daifugo {

class RuleField;

class ButtonRuleOpenHelp : public ButtonHelp {
 public:
  // Takes the key from the row and the title from the ButtonRule label on this object.
  void Bind(const RuleField& row);
};

}  // namespace daifugo
