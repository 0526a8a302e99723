// The hit area of an object for UI picking: a box in the object's local space, switched on
// and off with the component's `enabled`. A size of zero follows the widget on the object.
#pragma once

#include "engine/Component.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine::ui {

class BoxCollider : public Component {
 public:
  Vec2f center;
  Vec2f size;  // zero: the rectangle of the widget on the same object

  // The box in local space (y up).
  RectF LocalBox() const;
};

}  // namespace engine::ui
