/*
 * Stores the clamped value first, so a listener reading value() gets the new one.
 */
#include "engine/ui/ScrollBar.h"

#include <algorithm>

namespace engine::ui {

void ScrollBar::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  onChange.Raise(value_);
}

}  // namespace engine::ui
