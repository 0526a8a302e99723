// The UI camera of a root: converts between screen points (pixels, y up) and UI world
// points, and picks the topmost enabled hit area under a screen point.
#pragma once

#include "engine/Component.h"
#include "engine/render/Affine2.h"

namespace engine {
class Object;
}

namespace engine::ui {

class UiRoot;

class UiCamera : public Component {
 public:
  Vec2f ScreenToWorldPoint(Vec2f screen) const;
  Vec2f WorldToScreenPoint(Vec2f world) const;
  // The object of the topmost enabled hit area at the point, or null. Inactive objects,
  // disabled hit areas and points outside a clipping panel never hit.
  Object* Raycast(Vec2f screen) const;

  UiRoot* root() const;
  // The camera of the root above an object, or null.
  static UiCamera* Find(Object& object);
};

}  // namespace engine::ui
