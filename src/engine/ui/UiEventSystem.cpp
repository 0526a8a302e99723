/*
 * Turns finger reports into UI messages and gesture events. Down picks an object and opens an
 * entry in touches_, Move adds to its distance and scrolls, and Up closes it and decides whether
 * it was a click. Long presses and typed keys are handled after the frame's reports.
 */
#include "engine/ui/UiEventSystem.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiMessage.h"
#include "engine/ui/UiRoot.h"

namespace engine::ui {
namespace {

// A disabled scroll view is passed over, so an enabled one further up can still take the drag.
ScrollView* ScrollViewAbove(Object& obj) {
  for (Object* o = &obj; o; o = host::ParentOf(*o)) {
    if (ScrollView* s = host::Get<ScrollView>(*o); s && host::Enabled(*s)) return s;
  }
  return nullptr;
}

}  // namespace

Object* UiEventSystem::pressedObject(int finger) const {
  auto it = touches_.find(finger);
  return it == touches_.end() ? nullptr : it->second.pressed.get();
}

void UiEventSystem::Process(const InputSystem& input) {
  for (const FingerReport& r : input.fingerReports()) {
    switch (r.phase) {
      case FingerPhase::Down:
        Down(r);
        break;
      case FingerPhase::Moved:
        Move(r);
        break;
      case FingerPhase::Up:
        Up(r);
        break;
    }
  }
  // Runs after the reports, so a finger lifted in this frame has already left touches_ and cannot
  // start a long press.
  LongPresses();
  Keys(input.keyboard());
}

void UiEventSystem::LongPresses() {
  const double now = Time::time();
  for (auto& [finger, t] : touches_) {
    if (t.longPressed || t.travelled > kClickSlop || now - t.downTime < kLongPressSeconds) continue;
    // Set before anything is notified, so one press gives at most one long press.
    t.longPressed = true;
    onLongPress.Raise(t.down);
    if (Object* pressed = t.pressed.get()) SendUiMessage(*pressed, {kOnLongPress, true, {}, {}});
  }
}

void UiEventSystem::Down(const FingerReport& r) {
  UiCamera* camera = host::Get<UiCamera>(host::OwnerOf(*this));
  Object* hit = camera ? camera->Raycast(r.position) : nullptr;
  Vec2f world = camera ? camera->ScreenToWorldPoint(r.position) : r.position;
  Touch& touch = touches_[r.fingerId];
  // Clears what an earlier touch with the same finger id may have left, such as its distance.
  touch = Touch{};
  touch.pressed = hit ? Ref<Object>(hit) : Ref<Object>();
  touch.downTime = Time::time();
  touch.down = r;
  InputField* input = hit ? host::Get<InputField>(*hit) : nullptr;
  // A tap elsewhere in this root takes the focus from its input; another root's input keeps
  // it, since every root sees every finger.
  if (InputField* f = InputField::focused(); f && f != input && Owns(*f)) f->Deselect();
  if (hit) {
    SendUiMessage(*hit, {kOnPress, true, {}, world});
    if (input) SendUiMessage(*hit, {kOnSelect, true, {}, world});
  }
  onFingerDown.Raise(r);
}

void UiEventSystem::Move(const FingerReport& r) {
  auto it = touches_.find(r.fingerId);
  if (it != touches_.end()) {
    Touch& t = it->second;
    // Adds up the path, not the distance from the start: 6 pixels out and 6 back count as 12,
    // which exceeds kClickSlop.
    t.travelled += std::hypot(r.delta.x, r.delta.y);
    if (Object* pressed = t.pressed.get()) {
      UiCamera* camera = host::Get<UiCamera>(host::OwnerOf(*this));
      Vec2f world = camera ? camera->ScreenToWorldPoint(r.position) : r.position;
      SendUiMessage(*pressed, {kOnDrag, true, r.delta, world});
      // The OnDrag handler may have destroyed the object, so the reference is read again.
      if (Object* still = t.pressed.get()) {
        if (ScrollView* s = ScrollViewAbove(*still)) {
          s->Drag(r.delta);
          t.scrolled = true;
        }
      }
    }
  }
  onFingerMove.Raise(r);
}

void UiEventSystem::Up(const FingerReport& r) {
  auto it = touches_.find(r.fingerId);
  if (it != touches_.end()) {
    Touch t = it->second;
    // The entry goes before the messages are sent, so handlers already see no pressed object for
    // this finger; the copy serves the rest of the method.
    touches_.erase(it);
    if (Object* pressed = t.pressed.get()) {
      UiCamera* camera = host::Get<UiCamera>(host::OwnerOf(*this));
      Vec2f world = camera ? camera->ScreenToWorldPoint(r.position) : r.position;
      SendUiMessage(*pressed, {kOnPress, false, {}, world});
      // Both conditions are needed: a long drag that scrolled nothing can still click if it ends
      // over the same object.
      bool dragged = t.scrolled && t.travelled > kClickSlop;
      // Picks again after the release message, so a handler that hides or covers the object
      // prevents the click.
      if (!dragged && t.pressed.get() && camera && camera->Raycast(r.position) == t.pressed.get())
        SendUiMessage(*t.pressed.get(), {kOnClick, false, {}, world});
    }
  }
  onFingerUp.Raise(r);
}

bool UiEventSystem::Owns(InputField& field) {
  return UiRoot::Find(field.object()) == host::Get<UiRoot>(host::OwnerOf(*this));
}

// Typed keys go to the focused input once: through the root it belongs to.
void UiEventSystem::Keys(const KeyboardState& keyboard) {
  InputField* f = InputField::focused();
  if (!f || !Owns(*f)) return;
  // Text goes in before Backspace and Return are handled, so a submit includes what was typed in
  // the same frame.
  if (!keyboard.typedText().empty()) f->Insert(keyboard.typedText());
  if (keyboard.GetKeyDown(keys::Backspace)) f->Backspace();
  if (keyboard.GetKeyDown(keys::Return)) f->Submit();
}

}  // namespace engine::ui
