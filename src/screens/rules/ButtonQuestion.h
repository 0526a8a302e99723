// The "?" beside a row: with link set it clicks the help button of the row title at
// "../Title"; without, it opens the help of paramName titled by its own label.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class ButtonQuestion : public engine::Component {
 public:
  bool link = true;
  std::string paramName;
  engine::ui::Label* label = nullptr;

  void Awake() override;
  void OnClick();
};

}  // namespace daifugo
