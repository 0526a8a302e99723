// The player-count figure of a rule view: shows "settei_txt_" + the count (drawn as the
// count with its unit).
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class FieldRulePlayerNum : public engine::Component {
 public:
  static constexpr std::string_view kPrefix = "settei_txt_";

  void Awake() override;
  void SetValue(int playerNum);
  const std::string& spriteName() const { return spriteName_; }

 private:
  engine::ui::Label* label_ = nullptr;
  std::string spriteName_;
};

}  // namespace daifugo
