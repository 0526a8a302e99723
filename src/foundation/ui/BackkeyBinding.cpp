/*
 * Turns a key into press and click messages for the object it sits on. In Update a binding that
 * sees its key go down or up asks TopmostThisFrame, which shares one snapshot per frame among all
 * bindings, and sends messages only if it is listed there. The snapshot is filled through
 * CheckCollider, which depends on the references cached by Start, so a binding that has not
 * started is never listed.
 */
#include "foundation/ui/BackkeyBinding.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiMessage.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace daifugo {
namespace {

// Shared by all bindings, whatever their key codes. The empty taker forces the first lookup to
// build the list, even in frame 0.
struct FrameSnapshot {
  std::uint64_t frame = 0;
  // The binding that took the snapshot: gone (another app, another scene) means stale.
  engine::Ref<BackkeyBinding> taker;
  std::vector<engine::Ref<BackkeyBinding>> topmost;
};

FrameSnapshot& Snapshot() {
  static FrameSnapshot snapshot;
  return snapshot;
}

}  // namespace

void BackkeyBinding::Start() {
  c = object().GetComponent<engine::ui::BoxCollider>();
  t = &object();
}

void BackkeyBinding::OnBindingPress(bool pressed) {
  engine::ui::SendUiMessage(object(), {engine::ui::kOnPress, pressed, {}, {}});
}

void BackkeyBinding::OnBindingClick() {
  engine::ui::SendUiMessage(object(), {engine::ui::kOnClick, false, {}, {}});
}

// Casts at the object's own origin and needs the hit to be this very object. A cover over that
// point, even a child with its own hit area, makes the check fail, while one that leaves the
// origin free does not.
bool BackkeyBinding::CheckCollider() const {
  engine::ui::BoxCollider* collider = c.get();
  engine::Object* self = t.get();
  if (!collider || !collider->isActiveAndEnabled() || !self) return false;
  engine::ui::UiCamera* camera = engine::ui::UiCamera::Find(*self);
  engine::ui::UiRoot* root = engine::ui::UiRoot::Find(*self);
  if (!camera || !root) return false;
  const engine::Vec2f world = engine::ui::UiTree::LocalToUi(*self).Apply({0, 0});
  return camera->Raycast(root->scaling().WorldToScreen(world)) == self;
}

void BackkeyBinding::Update() {
  if (engine::ui::InputField::focused()) return;
  engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
  if (!ui) return;
  const engine::KeyboardState& keyboard = ui->input().keyboard();
  const bool down = keyboard.GetKeyDown(keyCode);
  const bool up = keyboard.GetKeyUp(keyCode);
  if (!down && !up) return;
  // Read before mPress changes, so a key that goes down and up within one frame still counts as a
  // full click.
  const bool wasPressed = mPress || down;
  // mPress follows the key even while the button is covered; delivery of the messages is decided
  // separately in the frame of each key event.
  if (down) mPress = true;
  if (TopmostThisFrame()) {
    if (down) OnBindingPress(true);
    if (up && wasPressed) {
      OnBindingPress(false);
      OnBindingClick();
    }
  }
  if (up) mPress = false;
}

}  // namespace daifugo

namespace daifugo {

bool BackkeyBinding::TopmostThisFrame() const {
  FrameSnapshot& snap = Snapshot();
  const std::uint64_t frame = engine::Time::frameCount();
  if (snap.frame != frame || !snap.taker) {
    // The frame and taker are stored along with the list, so later bindings in this frame reuse it
    // even after a click has hidden or closed something.
    snap.frame = frame;
    snap.taker = const_cast<BackkeyBinding*>(this);
    snap.topmost.clear();
    for (engine::Object* root : engine::Object::Roots()) {
      for (BackkeyBinding* b : root->GetComponentsInChildren<BackkeyBinding>()) {
        if (b->isActiveAndEnabled() && b->CheckCollider()) snap.topmost.emplace_back(b);
      }
    }
  }
  for (const auto& r : snap.topmost) {
    if (r.get() == this) return true;
  }
  return false;
}

}  // namespace daifugo
