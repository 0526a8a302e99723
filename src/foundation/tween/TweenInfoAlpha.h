// Fades the alpha of a UI widget.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Widget.h"
#include "foundation/tween/MyTweenEasing.h"
#include "foundation/tween/TweenInfo.h"

namespace daifugo {

// Holds the widget by Ref, so an entry whose widget is destroyed mid-tween writes nothing.
class TweenInfoAlpha : public TweenInfo {
 public:
  // The start alpha is read now, so an alpha set during the tween's delay is overwritten by the
  // first Update.
  TweenInfoAlpha(engine::ui::Widget& target, float endAlpha, Easing ease)
      : widget(&target), start(target.alpha()), end(endAlpha), easing(std::move(ease)) {}
  void Update(float v) override {
    if (engine::ui::Widget* w = widget.get()) w->SetAlpha(easing(start, end, v));
  }

  engine::Ref<engine::ui::Widget> widget;
  float start;
  float end;
  Easing easing;
};

}  // namespace daifugo
