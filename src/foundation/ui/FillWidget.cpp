/*
 * Resizes the widget once, in Start, and leaves an axis that is not filled with its own size and
 * position.
 */
#include "foundation/ui/FillWidget.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/ui/Widget.h"
#include "foundation/ui/ScreenMetrics.h"

namespace daifugo {

void FillWidget::Start() {
  engine::ui::Widget* widget = object().GetComponent<engine::ui::Widget>();
  if (!widget) return;
  const ScreenMetrics screen = ScreenMetrics::For(object());
  const float a = screen.pixelSizeAdjustment;
  int w = widget->width(), h = widget->height();
  // The padding is the total for the axis: 640 units with paddingX 20 give 620, which is 10 free
  // on either side once centred.
  if (fillWidth) w = static_cast<int>(std::nearbyint(a * screen.width - paddingX));
  if (fillHeight) h = static_cast<int>(std::nearbyint(a * screen.height - paddingY));
  widget->SetSize(w, h);
  engine::Vec3 p = object().position();
  if (fillWidth) p.x = 0;
  if (fillHeight) p.y = 0;
  object().SetPosition(p);
}

}  // namespace daifugo
