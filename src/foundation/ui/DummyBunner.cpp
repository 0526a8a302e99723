/*
 * Computes the banner's size once, in Start, from the screen and the UI root's scale, and hands it
 * to the widget. Widget and anchor are both optional, and without a UI root the scale is 1.
 */
#include "foundation/ui/DummyBunner.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace daifugo {

void DummyBunner::SizeFor(int screenWidth, int screenHeight, float pixelSizeAdjustment,
                          bool force2x3, int* width, int* height) {
  const float w = static_cast<float>(screenWidth) * pixelSizeAdjustment;
  // The flag changes the height alone; the width stays the screen's. A 640 x 1136 screen at scale
  // 1 gives 640 x 100, or 640 x 118 when forced (757.3 * 50 / 320).
  const float h =
      force2x3 ? static_cast<float>(screenHeight) * 2.0f / 3.0f * pixelSizeAdjustment : w;
  *width = static_cast<int>(std::lround(w));
  *height = static_cast<int>(std::lround(h * 50.0f / 320.0f));
}

void DummyBunner::Start() {
  engine::ui::UiRoot* root = engine::ui::UiRoot::Find(object());
  const float adjustment = root != nullptr ? root->pixelSizeAdjustment() : 1.0f;
  int width = 0;
  int height = 0;
  SizeFor(engine::Screen::width(), engine::Screen::height(), adjustment, force2x3, &width, &height);
  if (auto* widget = GetComponent<engine::ui::Widget>()) widget->SetSize(width, height);
  if (!hiddenStatusBar) {
    if (auto* anchor = GetComponent<engine::ui::Anchor>()) {
      anchor->pixelOffset = {0.0f, -40.0f};
      anchor->SetEnabled(true);
    }
  }
}

}  // namespace daifugo
