// The animated list a drop-down row opens: the upper frame grows from half size, then the
// items slide out from the list's origin to their places; closing slides them back and
// shrinks the frame. Requests while either animation runs are dropped, and the items take
// clicks only while the list rests open. Choosing an item answers once with its value,
// moves the cursor onto it and closes the list. While the list is out, the row's open button
// is drawn above it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/Vec3.h"

namespace engine::ui {
class Widget;
}

namespace daifugo {

class RuleFieldDropdown : public engine::Component {
 public:
  static constexpr float kFrameSeconds = 0.1f;
  static constexpr float kItemSeconds = 0.3f;
  static constexpr float kItemDelay = 0.05f;
  static constexpr float kCloseFrameDelay = 0.25f;

  // Items of the list: value and caption.
  struct Item {
    int32_t param;
    std::string caption;
  };

  void Open(int32_t currentParam, std::function<void(int32_t)> onResult);
  void Close();
  bool isOpen() const;
  bool animating() const { return animating_; }
  // The caption of the item whose value is param ("" when none has it).
  std::string GetCaption(int32_t param) const;
  // The item of that value was clicked; false (nothing done) when none has it, the list is
  // closed or it is animating.
  bool Choose(int32_t param);
  int32_t cursor() const { return cursor_; }
  // Moves the cursor onto the item of that value.
  void SetCursor(int32_t param);
  // Draws the row's open button above the list (forward) or at its design depth.
  void SetButtonDepth(bool forward);

  // Builds the (closed) list under parent, beside the row's "ButtonOpen" built after it.
  static RuleFieldDropdown* Build(engine::Object& parent, std::vector<Item> items, int depth);

 private:
  engine::Task OpenAnimation();
  engine::Task CloseAnimation();
  void SetItemColliders(bool on);
  bool ItemsMoving() const;

  std::vector<Item> items_;
  std::vector<engine::Object*> itemObjects_;
  std::vector<engine::Vec3> posOpen_;
  engine::Object* frameUpper_ = nullptr;
  engine::Object* frameUnder_ = nullptr;
  engine::Object* cursorObject_ = nullptr;
  std::vector<engine::ui::Widget*> buttonWidgets_;
  std::vector<int> buttonDepths_;
  int frameDepth_ = 0;
  bool buttonsFound_ = false;
  std::function<void(int32_t)> onResult_;
  int32_t cursor_ = 0;
  bool animating_ = false;
};

}  // namespace daifugo
