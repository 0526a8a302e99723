// An option row's title or button: white on the "match" background while enabled, grey on
// "noSelect" while not. The label is everything under the child "Text", the background the
// sprite of the child "Button".
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine::ui {
class Sprite;
class Widget;
}  // namespace engine::ui

namespace daifugo {

class ButtonConfig : public engine::Component {
 public:
  void Awake() override;
  void SetValue(bool isEnable);

  bool isEnable() const { return isEnable_; }
  // The background's sprite name ("" without a background).
  std::string_view backSpriteName() const;

 private:
  std::vector<engine::ui::Widget*> labelWidgets_;
  engine::ui::Sprite* back_ = nullptr;
  bool isEnable_ = true;
};

}  // namespace daifugo
