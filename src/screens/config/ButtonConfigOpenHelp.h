// The help button of an option row's title: at start it takes the window's title from its
// ButtonConfig label and the help key from the enclosing ConfigField.
#pragma once

#include "screens/rules/ButtonHelp.h"

namespace daifugo {

class ButtonConfigOpenHelp : public ButtonHelp {
 public:
  void Start() override;
};

}  // namespace daifugo
