/*
 * Builds the hit box around the center from the collider's size, or shifts the widget's rectangle
 * by the center when both sizes are zero.
 */
#include "engine/ui/BoxCollider.h"

#include "engine/Object.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

RectF BoxCollider::LocalBox() const {
  if (size.x == 0 && size.y == 0) {
    if (Widget* w = host::Get<Widget>(host::OwnerOf(*this))) {
      RectF r = w->localRect();
      return {r.x + center.x, r.y + center.y, r.w, r.h};
    }
  }
  return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

}  // namespace engine::ui
