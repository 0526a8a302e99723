// The back key (Escape on the desktop) as a touch on a button: on key down and up the button
// gets the same press and click notifications as from a finger, provided that it is the
// topmost touchable element at its own screen position. Ignored while a text input has the
// focus; a disabled hit area ignores the key.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/input/KeyboardState.h"
#include "engine/ui/BoxCollider.h"

namespace daifugo {

class BackkeyBinding : public engine::Component {
 public:
  engine::KeyCode keyCode = engine::keys::Back;
  bool mPress = false;
  engine::Ref<engine::ui::BoxCollider> c;
  engine::Ref<engine::Object> t;

  virtual void OnBindingPress(bool pressed);
  virtual void OnBindingClick();
  bool CheckCollider() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Whether this button was topmost when the frame's first binding looked: all bindings
  // decide on the screen as it was before any of them acted, so a dialog closed at once by
  // its bound button does not pass the same key press on to the button beneath it.
  bool TopmostThisFrame() const;
};

}  // namespace daifugo
