// A rule view's button (a group button or a row title): white and on its "match" background
// while its option is in use, grey on "noSelect" while not, and on "mismatch" whenever the
// compared rules differ. The label is everything under the child "Text", the background the
// sprite of the child "Button".
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Object;
}

namespace engine::ui {
class Sprite;
class Widget;
}  // namespace engine::ui

namespace daifugo {

class ButtonRule : public engine::Component {
 public:
  static constexpr std::string_view kMatch = "rule_button_match";
  static constexpr std::string_view kMismatch = "rule_button_mismatch";
  static constexpr std::string_view kNoSelect = "rule_button_noSelect";

  void Awake() override;
  void SetValue(bool isEnable, bool isEqual);

  // Lets a finger drag dragTarget sideways through this button (no vertical movement, no
  // momentum); onReleaseDragItem runs whenever a press on the button ends.
  void EnableDragObject(engine::Object& dragTarget, std::function<void()> onReleaseDragItem);

  bool isEnable() const { return isEnable_; }
  bool isEqual() const { return isEqual_; }
  // The background's sprite name ("" before the parts are found).
  std::string_view backSpriteName() const;

 private:
  std::vector<engine::ui::Widget*> labelWidgets_;
  engine::ui::Sprite* back_ = nullptr;
  bool isEnable_ = true;
  bool isEqual_ = true;
  std::function<void()> onReleaseDragItem_;
};

}  // namespace daifugo
