// An on/off option row: "On" stores true, "Off" false; each shows the enabled look while it
// is the current value.
#pragma once

#include "screens/config/ConfigField.h"

namespace daifugo {

class ConfigFieldBool : public ConfigField {
 public:
  ButtonConfig* buttonOn = nullptr;
  ButtonConfig* buttonOff = nullptr;

  void Setup(std::string_view paramName) override;
  void Start() override;
  void UpdateTitle() override;
};

}  // namespace daifugo
