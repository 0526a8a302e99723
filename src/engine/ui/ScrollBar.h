// A scroll bar's value 0..1 (top to bottom, left to right) and the share of the content in
// view; scroll views follow its changes.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine::ui {

class ScrollBar : public Component {
 public:
  float value() const { return value_; }
  // Clamps to 0..1 and raises `onChange` when the value differs.
  void SetValue(float v);
  float barSize = 1.0f;
  Event<float> onChange;

 private:
  float value_ = 0.0f;
};

}  // namespace engine::ui
