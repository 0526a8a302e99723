// Routes the frame's finger reports through the UI: the topmost hit area under a finger
// gets "OnPress" (down and up), "OnDrag" while the finger moves and "OnClick" when the
// finger comes up over it again; drags over a scroll view's content scroll it (and a drag
// longer than kClickSlop is no click). A tap on a text input gives it the focus, a tap
// elsewhere takes it away, and typed keys go to the focused input. A finger held still on an
// object for kLongPressSeconds sends it "OnLongPress" once. Every report is also raised as a
// gesture event, wherever the finger is.
#pragma once

#include <map>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/input/FingerReport.h"
#include "engine/input/InputSystem.h"

namespace engine {
class Object;
}

namespace engine::ui {

class InputField;

class UiEventSystem : public Component {
 public:
  static constexpr float kClickSlop = 10.0f;  // screen pixels
  static constexpr double kLongPressSeconds = 0.5;

  // Handles one frame of input; the frame loop calls it in its input phase.
  void Process(const InputSystem& input);

  Event<const FingerReport&> onFingerDown;
  Event<const FingerReport&> onFingerMove;
  Event<const FingerReport&> onFingerUp;
  // A finger held still for kLongPressSeconds (its down report).
  Event<const FingerReport&> onLongPress;

  // The object a finger pressed, while it is held.
  Object* pressedObject(int finger) const;

 private:
  void Down(const FingerReport& r);
  void Move(const FingerReport& r);
  void Up(const FingerReport& r);
  void Keys(const KeyboardState& keyboard);
  // The input lies under this event system's root.
  bool Owns(InputField& field);
  void LongPresses();
  struct Touch {
    Ref<Object> pressed;
    float travelled = 0;
    bool scrolled = false;
    double downTime = 0;
    bool longPressed = false;
    FingerReport down;
  };
  std::map<int, Touch> touches_;
};

}  // namespace engine::ui
