/*
 * Connects a slider widget to one float setting; std::get throws if the value has another type.
 */
#include "screens/config/ConfigFieldSlider.h"

#include "engine/Object.h"
#include "engine/ui/Slider.h"

namespace daifugo {

void ConfigFieldSlider::Setup(std::string_view paramName) {
  ConfigField::Setup(paramName);
  slider = object().GetComponentInChildren<engine::ui::Slider>();
}

void ConfigFieldSlider::Start() {
  ConfigField::Start();
  if (slider == nullptr) return;
  slider->SetValue(std::get<float>(value()));
  initialized = true;
  // Subscribed after SetValue, so the starting value can't reach SetParam.
  slider->onChange += [this](float v) {
    if (initialized) SetParam(v);
  };
}

}  // namespace daifugo
