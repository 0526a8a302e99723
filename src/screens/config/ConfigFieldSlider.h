// A volume option row: the slider shows the current value at start and applies each later
// change; the value it was set to at start is never written back.
#pragma once

#include "screens/config/ConfigField.h"

namespace engine::ui {
class Slider;
}

namespace daifugo {

class ConfigFieldSlider : public ConfigField {
 public:
  engine::ui::Slider* slider = nullptr;
  bool initialized = false;

  void Setup(std::string_view paramName) override;
  void Start() override;
};

}  // namespace daifugo
