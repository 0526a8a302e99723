/*
 * Adapts a UI root to tall screens in Awake: it rescales the root's manual height, then hangs the
 * header and footer bars under bgPanel. The two steps are independent, so a missing UiRoot or an
 * unset panel skips just its own step.
 */
#include "foundation/ui/AdjustUIRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/ScreenMetrics.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

bool AdjustUIRoot::IsIPhoneXAspect(int screenWidth, int screenHeight) {
  return ScreenMetrics{screenWidth, screenHeight, 1}.tall();
}

int AdjustUIRoot::GetUiRootManualHeight(int screenWidth, int screenHeight, int manualHeight) {
  // Sorting the sides makes the result the same in portrait and landscape, and the lower bound of
  // 1 avoids dividing by zero. A 640 by 1420 screen with manual height 1136 gives a ratio of 1.25
  // and so 1420.
  const double longSide = std::max(screenWidth, screenHeight);
  const double shortSide = std::max(1, std::min(screenWidth, screenHeight));
  return static_cast<int>(std::nearbyint(longSide * 640 / (shortSide * 1136) * manualHeight));
}

void AdjustUIRoot::Awake() {
  const ScreenMetrics screen = ScreenMetrics::For(object());
  if (!screen.tall()) return;
  if (auto* root = object().GetComponent<engine::ui::UiRoot>()) {
    // This scales the current value, so applying it twice would compound: 1136 becomes 1420, then
    // 1775.
    root->manualHeight = GetUiRootManualHeight(screen.width, screen.height, root->manualHeight);
  }
  if (engine::ui::Panel* panel = bgPanel.get())
    CreateTemplate::CreateFromResources(&panel->object(), kHeaderAndFooter);
}

void AdjustUIRoot::BuildHeaderAndFooter(engine::Object& root) {
  // 568 is half the design height of 1136 and 200 is half the bar height, so each bar's inner edge
  // meets the edge of the design area.
  for (float y : {-568.0f - 200, 568.0f + 200}) {
    engine::ui::Sprite* bar =
        uibuild::SpriteChild(root, y < 0 ? "Footer" : "Header", "ui", "black", 640, 400, -10, 0, y);
    bar->SetAlpha(0.85f);
  }
}

}  // namespace daifugo
