/*
 * Sizes the collider in UI units once, at the start, so a later move of the object or change of
 * screen is not followed.
 */
#include "foundation/ui/FillBoxCollider.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/UiRoot.h"
#include "foundation/ui/ScreenMetrics.h"

namespace daifugo {

void FillBoxCollider::Start() {
  engine::ui::BoxCollider* box = object().GetComponent<engine::ui::BoxCollider>();
  if (!box) return;
  const ScreenMetrics screen = ScreenMetrics::For(object());
  const float a = screen.pixelSizeAdjustment;
  box->size = {a * static_cast<float>(screen.width), a * static_cast<float>(screen.height)};
  engine::ui::UiRoot* root = engine::ui::UiRoot::Find(object());
  const engine::Vec3 inRoot =
      root ? object().PointInto(&root->object(), {0, 0, 0}) : object().position();
  // The centre is relative to the object, so its offset is negated: an unscaled object at (100,
  // -50) gets (-100, 50).
  box->center = {-inRoot.x, -inRoot.y};
}

}  // namespace daifugo
