// A drop-down option row: the open button shows the current choice and toggles the list;
// the chosen item's index is applied through the row's index convention.
#pragma once

#include "screens/config/ConfigField.h"

namespace daifugo {

class RuleFieldDropdown;

class ConfigFieldPopup : public ConfigField {
 public:
  engine::Object* buttonOpen = nullptr;
  RuleFieldDropdown* dropdown = nullptr;

  void Setup(std::string_view paramName) override;
  void Start() override;
  void UpdateTitle() override;
  // The open button's click: closes an open list, else opens it at the current index.
  void OnButtonOpen();
};

}  // namespace daifugo
