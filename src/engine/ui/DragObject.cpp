/*
 * Turns press and drag messages into movement of one object. The first drag message, not the
 * press, starts a drag, so a tap that does not move raises neither event.
 */
#include "engine/ui/DragObject.h"

#include "engine/Object.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

void DragObject::OnUiMessage(const UiMessage& message) {
  Object* moved = target.get() ? target.get() : &host::OwnerOf(*this);
  if (message.name == kOnPress) {
    if (!message.pressed && dragging_) {
      dragging_ = false;
      onDragEnd.Raise();
    }
    return;
  }
  if (message.name != kOnDrag) return;
  if (!dragging_) {
    dragging_ = true;
    onDragStart.Raise();
  }
  UiRoot* root = UiRoot::Find(*moved);
  float k = root ? root->pixelSizeAdjustment() : 1.0f;
  // With k = 2 and scale {1, 0}, a delta of (10, 4) becomes (20, 0); under a parent scaled by 2
  // the local position then changes by (10, 0).
  Vec2f worldDelta{message.delta.x * k * scale.x, message.delta.y * k * scale.y};
  // Into the parent's space, so a scaled or turned parent moves the object under the finger.
  Affine2 toParent = moved->parent() ? UiTree::LocalToUi(*moved->parent()).Inverse() : Affine2{};
  Vec2f localDelta = toParent.ApplyVector(worldDelta);
  Vec2f pos = host::LocalPosition2D(*moved);
  host::SetLocalPosition2D(*moved, {pos.x + localDelta.x, pos.y + localDelta.y});
}

}  // namespace engine::ui
