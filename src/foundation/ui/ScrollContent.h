// An invisible widget inside a scroll view: it draws nothing and only gives the content the
// extent the scroll view measures (a list's full length, or the area a log rests in).
#pragma once

#include "engine/ui/Widget.h"

namespace daifugo {

class ScrollContent : public engine::ui::Widget {
 public:
  void Draw(engine::ui::UiDrawContext&, const engine::Affine2&, float) override {}
};

}  // namespace daifugo
