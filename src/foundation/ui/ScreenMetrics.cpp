/*
 * Takes a snapshot of the screen when called; later size changes need a new call. Without a UI
 * system or a root the defaults of 640 x 1136 and 1 remain.
 */
#include "foundation/ui/ScreenMetrics.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"

namespace daifugo {

ScreenMetrics ScreenMetrics::For(engine::Object& object) {
  ScreenMetrics m;
  engine::ui::UiRoot* root = engine::ui::UiRoot::Find(object);
  if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) {
    m.width = ui->display().width();
    m.height = ui->display().height();
  } else if (root) {
    m.width = root->screenWidth();
    m.height = root->screenHeight();
  }
  if (root) {
    m.pixelSizeAdjustment =
        engine::ui::UiRootScaling(m.width, m.height, root->manualHeight).pixelSizeAdjustment();
  }
  return m;
}

// Orientation does not matter: 640 x 1136 gives 1.775 and is not tall, while 640 x 1280 gives 2
// and is.
bool ScreenMetrics::tall() const {
  const float longSide = static_cast<float>(std::max(width, height));
  const float shortSide = static_cast<float>(std::max(1, std::min(width, height)));
  return longSide / shortSide > 1.8f;
}

}  // namespace daifugo
