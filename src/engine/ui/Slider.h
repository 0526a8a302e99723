// A slider: a value 0..1 set by pressing or dragging along the widget on its object (left to
// right), optionally in steps; the foreground widget's width shows the value.
#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/UiMessage.h"

namespace engine::ui {

class Widget;

class Slider : public Component, public UiMessageReceiver {
 public:
  Ref<Widget> foreground;
  int numberOfSteps = 0;  // 0 or 1: continuous

  float value() const { return value_; }
  void SetValue(float v);
  Event<float> onChange;

  void OnUiMessage(const UiMessage& message) override;

 private:
  void SetFromWorldPoint(Vec2f world);
  void ShowValue();
  float value_ = 0.0f;
  int fullWidth_ = -1;
};

}  // namespace engine::ui
