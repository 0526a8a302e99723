#pragma once
// Holds the place of a banner of the 320 × 50 shape in a layout: at its start the widget on
// its object takes the screen's width (or, forced, two thirds of its height) and the
// matching height; with a status bar shown its anchor leaves 40 units above it.

#include "engine/Component.h"

namespace daifugo {

class DummyBunner : public engine::Component {
 public:
  bool force2x3 = false;
  bool hiddenStatusBar = true;

  // The placeholder's size in UI units for a screen and the UI root's units per pixel.
  static void SizeFor(int screenWidth, int screenHeight, float pixelSizeAdjustment, bool force2x3,
                      int* width, int* height);

 protected:
  void Start() override;
};

}  // namespace daifugo
