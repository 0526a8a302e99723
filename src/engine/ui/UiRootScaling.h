// The UI root's maths: the portrait design (640 UI units wide, `manualHeight` high, 1136 by
// default) is scaled to fit the window, centred, with bars where the aspect differs. UI
// world space has its origin at the centre of the design area and y up; screen points have
// their origin at the window's bottom-left and y up, like finger reports.
#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine::ui {

class UiRootScaling {
 public:
  static constexpr int kDesignWidth = 640;
  static constexpr int kDesignHeight = 1136;

  UiRootScaling() = default;
  UiRootScaling(int screenWidth, int screenHeight, int manualHeight = kDesignHeight);

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  int manualHeight() const { return manualHeight_; }
  int activeHeight() const { return manualHeight_; }

  // Window pixels per UI unit, and its inverse: UI units per pixel.
  float scale() const { return scale_; }
  float pixelSizeAdjustment() const { return 1.0f / scale_; }

  // The design area in window pixels (y down, for drawing and clearing the bars).
  RectI viewport() const { return viewport_; }
  // The design area in UI units, centred on the origin.
  RectF designArea() const;

  Vec2f ScreenToWorld(Vec2f screen) const;  // screen: y up from the bottom-left
  Vec2f WorldToScreen(Vec2f world) const;
  // UI world -> window pixels with y down: what the renderer needs.
  Affine2 WorldToPixels() const;

 private:
  int screenWidth_ = kDesignWidth;
  int screenHeight_ = kDesignHeight;
  int manualHeight_ = kDesignHeight;
  float scale_ = 1.0f;
  RectI viewport_{0, 0, kDesignWidth, kDesignHeight};
};

}  // namespace engine::ui
