// The screen's size in pixels, as scripts read it: the display the UI draws into, or the
// 640 × 1136 design size while there is none.
#pragma once

namespace engine {

class Display;

class Screen {
 public:
  static int width();
  static int height();
  // The display that answers; the UI system sets itself while it lives.
  static void SetCurrent(const Display* display);
  static const Display* current();
};

}  // namespace engine
