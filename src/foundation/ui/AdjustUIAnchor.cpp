/*
 * Adjusts the object's Anchor once, in Awake, when ScreenMetrics calls the screen tall. Without an
 * Anchor, or on other screens, nothing changes, and anchors on sides other than the three bottom
 * ones keep their offset.
 */
#include "foundation/ui/AdjustUIAnchor.h"

#include "engine/Object.h"
#include "engine/ui/Anchor.h"
#include "foundation/ui/ScreenMetrics.h"

namespace daifugo {

void AdjustUIAnchor::Awake() {
  const ScreenMetrics screen = ScreenMetrics::For(object());
  engine::ui::Anchor* anchor = object().GetComponent<engine::ui::Anchor>();
  if (!anchor || !screen.tall()) return;
  using Side = engine::ui::Anchor::Side;
  if (anchor->side == Side::BottomLeft || anchor->side == Side::BottomRight) {
    anchor->relativeOffset = {0, 0.098522164f};
  } else if (anchor->side == Side::Bottom) {
    const double h = screen.height, w = screen.width;
    // The offset is a fraction of screen height: at 640 by 1420 the design needs 1136, so half of
    // the spare 284 over 1420 gives 0.1.
    anchor->relativeOffset = {0, static_cast<float>((h - w * 1136 / 640) * 0.5 / h)};
  }
}

}  // namespace daifugo
