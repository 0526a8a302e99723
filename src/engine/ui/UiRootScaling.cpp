/*
 * Fits the design area whole and centred into the screen and converts between the two, with the
 * world origin at the screen's centre.
 */
#include "engine/ui/UiRootScaling.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Sizes are raised to at least 1, which keeps the scale above zero for the divisions in
// ScreenToWorld.
UiRootScaling::UiRootScaling(int screenWidth, int screenHeight, int manualHeight)
    : screenWidth_(std::max(1, screenWidth)),
      screenHeight_(std::max(1, screenHeight)),
      manualHeight_(std::max(1, manualHeight)) {
  // The smaller ratio wins: a screen of the design's height but twice its width gets scale 1 and
  // side bars of half the design width.
  scale_ = std::min(static_cast<float>(screenWidth_) / kDesignWidth,
                    static_cast<float>(screenHeight_) / manualHeight_);
  int w = static_cast<int>(std::lround(kDesignWidth * scale_));
  int h = static_cast<int>(std::lround(manualHeight_ * scale_));
  viewport_ = {(screenWidth_ - w) / 2, (screenHeight_ - h) / 2, w, h};
}

RectF UiRootScaling::designArea() const {
  return {-kDesignWidth / 2.0f, -manualHeight_ / 2.0f, static_cast<float>(kDesignWidth),
          static_cast<float>(manualHeight_)};
}

Vec2f UiRootScaling::ScreenToWorld(Vec2f screen) const {
  return {(screen.x - screenWidth_ / 2.0f) / scale_, (screen.y - screenHeight_ / 2.0f) / scale_};
}

Vec2f UiRootScaling::WorldToScreen(Vec2f world) const {
  return {world.x * scale_ + screenWidth_ / 2.0f, world.y * scale_ + screenHeight_ / 2.0f};
}

Affine2 UiRootScaling::WorldToPixels() const {
  // The negative y scale flips the axis, as pixel rows grow downwards.
  return {scale_, 0, 0, -scale_, screenWidth_ / 2.0f, screenHeight_ / 2.0f};
}

}  // namespace engine::ui
