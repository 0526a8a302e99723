// The root of a UI tree: the portrait design scaled to the screen (see UiRootScaling), with
// the manual height that tall-screen fitters raise. UI units are world units below it.
#pragma once

#include "engine/Component.h"
#include "engine/ui/UiRootScaling.h"

namespace engine {
class Object;
}

namespace engine::ui {

class UiRoot : public Component {
 public:
  int manualHeight = UiRootScaling::kDesignHeight;
  // Roots draw in rising order (creation order among equals); a higher one is drawn over.
  int sortingOrder = 0;
  // While a modal root is active, roots drawn below it get no input (a full-screen overlay).
  bool modal = false;

  // The window's size in pixels; the app sets it from its display every frame.
  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  UiRootScaling scaling() const { return {screenWidth_, screenHeight_, manualHeight}; }
  int activeHeight() const { return manualHeight; }
  // UI units per screen pixel.
  float pixelSizeAdjustment() const { return scaling().pixelSizeAdjustment(); }

  // The root above (or on) an object, or null.
  static UiRoot* Find(Object& object);

 private:
  int screenWidth_ = UiRootScaling::kDesignWidth;
  int screenHeight_ = UiRootScaling::kDesignHeight;
};

}  // namespace engine::ui
