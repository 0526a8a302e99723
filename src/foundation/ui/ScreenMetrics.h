// The screen as the fitters see it: its size in pixels (the display's, else the UI root's)
// and whether it is tall (long side / short side > 1.8).
#pragma once

namespace engine {
class Object;
}

namespace daifugo {

struct ScreenMetrics {
  int width = 640;
  int height = 1136;
  float pixelSizeAdjustment = 1;  // UI units per pixel of the root above the object

  static ScreenMetrics For(engine::Object& object);
  bool tall() const;
};

}  // namespace daifugo
