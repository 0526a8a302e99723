/*
 * Converts points and picks objects through the scaling of the nearest root above the camera.
 * Picking collects the hit areas anew on each call, so it follows the tree as it stands.
 */
#include "engine/ui/UiCamera.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

UiRoot* UiCamera::root() const {
  return UiRoot::Find(host::OwnerOf(*this));
}

UiCamera* UiCamera::Find(Object& object) {
  UiRoot* r = UiRoot::Find(object);
  return r ? host::Get<UiCamera>(host::OwnerOf(*r)) : nullptr;
}

// Without a root the point comes back unchanged.
Vec2f UiCamera::ScreenToWorldPoint(Vec2f screen) const {
  UiRoot* r = root();
  return r ? r->scaling().ScreenToWorld(screen) : screen;
}

Vec2f UiCamera::WorldToScreenPoint(Vec2f world) const {
  UiRoot* r = root();
  return r ? r->scaling().WorldToScreen(world) : world;
}

Object* UiCamera::Raycast(Vec2f screen) const {
  UiRoot* r = root();
  if (!r) return nullptr;
  UiRootScaling scaling = r->scaling();
  std::vector<UiHitItem> hits;
  UiTree::Collect(host::OwnerOf(*r), scaling, nullptr, &hits);
  Vec2f world = scaling.ScreenToWorld(screen);
  // Clip rectangles count rows from the top while screen points count from the bottom: on a screen
  // 1136 high, y 1000 becomes 136.
  Vec2f pixel{screen.x, static_cast<float>(scaling.screenHeight()) - screen.y};
  // Later items are drawn over earlier ones, so the search runs backwards and the first match is
  // the topmost.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    const RectI& c = it->clip;
    if (pixel.x < c.x || pixel.x >= c.Right() || pixel.y < c.y || pixel.y >= c.Bottom()) continue;
    Vec2f local = it->localToWorld.Inverse().Apply(world);
    RectF box = it->collider->LocalBox();
    if (local.x >= box.x && local.x <= box.Right() && local.y >= box.y && local.y <= box.Top())
      return it->object;
  }
  return nullptr;
}

}  // namespace engine::ui
