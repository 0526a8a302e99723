// A drop-down row: its open button shows the caption of the bound value and opens the list;
// the chosen item's value is written through the row.
#pragma once

#include <string>

#include "screens/rules/RuleField.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class RuleFieldDropdown;

class RuleFieldPopup : public RuleField {
 public:
  explicit RuleFieldPopup(std::string paramName);

  ButtonRule* buttonOpen = nullptr;
  RuleFieldDropdown* dropdown = nullptr;
  // The open button's caption.
  engine::ui::Label* label = nullptr;

  void UpdateTitle() override;
  // Nothing unless the view is changeable; closes an open list without an answer, else
  // opens it on the current value.
  void OnButtonOpen();

 protected:
  RuleFieldPopup(std::string paramName, Kind kind, ParamType paramType);
};

}  // namespace daifugo
