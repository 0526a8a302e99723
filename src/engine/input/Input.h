// Script-side reads of the current frame's input, as components ask for it: keys that went
// down or up this frame or are held, whether any key is held, how many touches are on the
// screen and this frame's finger reports. All empty while no UI system runs (no input layer).
#pragma once

#include <vector>

#include "engine/input/FingerReport.h"
#include "engine/input/KeyboardState.h"

namespace engine {

class InputSystem;

class Input {
 public:
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool anyKey();
  static int touchCount();
  static const std::vector<FingerReport>& fingerReports();

  // The input layer that answers; the UI system sets itself while it lives.
  static InputSystem* current();
  static void SetCurrent(InputSystem* system);
};

}  // namespace engine
