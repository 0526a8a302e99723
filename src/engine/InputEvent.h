#pragma once

#include <cstdint>
#include <string>

#include "engine/Vec2.h"

namespace engine {

// One raw input event, in screen pixels with the origin at the top left. The window's event
// pump and the test driver both write these; the input layer turns them into touches, drags,
// long presses and the back key.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };

  Kind kind = Kind::PointerDown;
  int pointerId = 0;  // mouse 0, touch fingers 1...
  Vec2 position;
  std::string key;   // key name for KeyDown/KeyUp ("Escape", "Return", "A"...)
  std::string text;  // UTF-8 text typed, for Text
  double time = 0;   // game time when queued
};

}  // namespace engine
