// Lets a finger drag an object: pressing its hit area and moving moves the target (its own
// object unless set) by the finger's movement in UI units, along the allowed axes only
// (a carousel slides along x). `onDragEnd` follows the release.
#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/UiMessage.h"

namespace engine::ui {

class DragObject : public Component, public UiMessageReceiver {
 public:
  Ref<Object> target;
  Vec2f scale{1, 0};  // per-axis share of the movement: {1, 0} drags along x only
  bool dragging() const { return dragging_; }
  Event<> onDragStart;
  Event<> onDragEnd;

  void OnUiMessage(const UiMessage& message) override;

 private:
  bool dragging_ = false;
};

}  // namespace engine::ui
