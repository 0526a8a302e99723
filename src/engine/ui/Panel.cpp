/*
 * Moves the clip offset first, so listeners see the new rectangle.
 */
#include "engine/ui/Panel.h"

namespace engine::ui {

void Panel::MoveClip(Vec2f delta) {
  clipOffset = {clipOffset.x + delta.x, clipOffset.y + delta.y};
  onClipMove.Raise(*this);
}

}  // namespace engine::ui
