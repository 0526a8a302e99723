// The turn-time row: a drop-down row whose caption moves to the centre and whose seconds
// unit disappears while the rule has no turn limit.
#pragma once

#include <string>

#include "engine/Vec3.h"
#include "screens/rules/RuleFieldPopup.h"

namespace engine::ui {
class Widget;
}

namespace daifugo {

class RuleFieldAllottedTime : public RuleFieldPopup {
 public:
  explicit RuleFieldAllottedTime(std::string paramName);

  // The seconds unit beside the caption.
  engine::ui::Widget* sec = nullptr;
  // The caption's design position (taken when the parts are set).
  engine::Vec3 labelTPos{};

  void UpdateTitle() override;
};

}  // namespace daifugo
