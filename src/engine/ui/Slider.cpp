/*
 * A press or drag point becomes a fraction of the widget's width, which SetValue clamps, snaps,
 * stores, shows and then announces.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void Slider::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // The steps count both ends: 5 steps lie 0.25 apart, and 0.6 becomes round(2.4) / 4 = 0.5.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  ShowValue();
  onChange.Raise(value_);
}

void Slider::ShowValue() {
  Widget* fg = foreground.get();
  if (!fg) return;
  // Read once, before the first resize, because afterwards the width holds the shown value and not
  // the full length.
  if (fullWidth_ < 0) fullWidth_ = fg->width();
  fg->SetWidth(static_cast<int>(std::lround(fullWidth_ * value_)));
}

void Slider::SetFromWorldPoint(Vec2f world) {
  Object& self = host::OwnerOf(*this);
  Widget* w = host::Get<Widget>(self);
  if (!w) return;
  // Local space cancels the widget's place, scale and turn: with r.x = -100 and r.w = 200, local.x
  // = 50 gives 0.75.
  Vec2f local = UiTree::LocalToUi(self).Inverse().Apply(world);
  RectF r = w->localRect();
  if (r.w > 0) SetValue((local.x - r.x) / r.w);
}

void Slider::OnUiMessage(const UiMessage& message) {
  if ((message.name == kOnPress && message.pressed) || message.name == kOnDrag)
    SetFromWorldPoint(message.world);
}

}  // namespace engine::ui
