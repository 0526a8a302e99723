/*
 * Turns press and drag messages into calls of the inherited Fade, with a hit test in the button's
 * own UI space for drags.
 */
#include "foundation/ui/UIButtonEffect.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/UiTree.h"

namespace daifugo {
namespace {

bool Over(engine::Object& button, engine::Vec2f world) {
  auto* box = button.GetComponent<engine::ui::BoxCollider>();
  // Without a collider a drag counts as still over the button, so only a release message fades the
  // highlight out.
  if (!box) return true;
  const engine::Vec2f local = engine::ui::UiTree::LocalToUi(button).Inverse().Apply(world);
  const engine::RectF r = box->LocalBox();
  return local.x >= r.x && local.x <= r.Right() && local.y >= r.y && local.y <= r.Top();
}

}  // namespace

void UIButtonEffect::OnUiMessage(const engine::ui::UiMessage& message) {
  engine::Object* t = target.get();
  if (!t || !t->activeInHierarchy()) return;
  if (message.name == engine::ui::kOnPress) {
    Fade(message.pressed, 0);
  } else if (message.name == engine::ui::kOnDrag && !Over(object(), message.world)) {
    Fade(false, 0);
  }
}

}  // namespace daifugo
