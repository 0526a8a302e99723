/*
 * Computes a point in the root's design area from the side and offsets, then moves the object
 * there by setting its position relative to its parent. An object without a UI root is left where
 * it is.
 */
#include "engine/ui/Anchor.h"

#include "engine/Object.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

void Anchor::Apply() {
  Object& self = host::OwnerOf(*this);
  UiRoot* root = UiRoot::Find(self);
  if (!root) return;
  RectF area = root->scaling().designArea();
  float fx = 0.5f, fy = 0.5f;
  // Each case sets just the fractions that differ from the middle; y grows upwards, so 1 is the
  // top.
  switch (side) {
    case Side::BottomLeft:
      fx = 0, fy = 0;
      break;
    case Side::Left:
      fx = 0;
      break;
    case Side::TopLeft:
      fx = 0, fy = 1;
      break;
    case Side::Top:
      fy = 1;
      break;
    case Side::TopRight:
      fx = 1, fy = 1;
      break;
    case Side::Right:
      fx = 1;
      break;
    case Side::BottomRight:
      fx = 1, fy = 0;
      break;
    case Side::Bottom:
      fy = 0;
      break;
    case Side::Center:
      break;
  }
  // With area x -640 and width 1280, Right and a relative offset of -0.25 give x = -640 + 1280 *
  // 0.75 = 320.
  Vec2f world{area.x + area.w * (fx + relativeOffset.x) + pixelOffset.x,
              area.y + area.h * (fy + relativeOffset.y) + pixelOffset.y};
  Object* parent = host::ParentOf(self);
  Vec2f local = parent ? UiTree::LocalToUi(*parent).Inverse().Apply(world) : world;
  host::SetLocalPosition2D(self, local);
}

}  // namespace engine::ui
