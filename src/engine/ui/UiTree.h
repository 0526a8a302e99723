// One walk over a UI tree that yields what to draw and what can be hit, in drawing order:
// by panel depth, then by widget depth inside the panel, then in tree order. The walk runs
// afresh every frame, so re-parented widgets and changed depths take effect at once.
#pragma once

#include <vector>

#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"
#include "engine/ui/UiRootScaling.h"

namespace engine {
class Object;
}

namespace engine::ui {

class Widget;
class BoxCollider;

struct UiDrawItem {
  Widget* widget;
  Affine2 localToWorld;
  float alpha;
  RectI clip;  // frame-buffer pixels
  int panelDepth, panelOrder, depth, order;
};

struct UiHitItem {
  Object* object;
  BoxCollider* collider;
  Affine2 localToWorld;
  RectI clip;
  int panelDepth, panelOrder, depth, order;
};

class UiTree {
 public:
  static void Collect(Object& root, const UiRootScaling& scaling, std::vector<UiDrawItem>* draws,
                      std::vector<UiHitItem>* hits);
  // An object's local space to the UI world of the root above it.
  static Affine2 LocalToUi(Object& object);
};

}  // namespace engine::ui
