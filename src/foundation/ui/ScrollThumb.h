// The visible bar of a vertical scroll view: a thin thumb beside the view that follows the
// scroll bar's value and share. It is drawn only while the content is taller than the view,
// so a text that does not fit shows that it scrolls.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class ScrollBar;
class ScrollView;
class Sprite;
}  // namespace engine::ui

namespace daifugo {

class ScrollThumb : public engine::Component {
 public:
  static constexpr int kMinThumb = 40;
  static constexpr int kWidth = 6;

  engine::Ref<engine::ui::ScrollView> scrollView;
  engine::Ref<engine::ui::ScrollBar> bar;
  engine::Ref<engine::ui::Sprite> thumb;
  // The track's top edge and length in the host's space.
  float trackTop = 0;
  float trackHeight = 0;

  static bool CanScrollVertically(const engine::ui::ScrollView& view);
  bool shown() const;

  // A thumb at x beside the view, on a track from trackTop down trackHeight; gives the view a
  // vertical scroll bar when it has none.
  static ScrollThumb& Build(engine::Object& host, engine::ui::ScrollView& view, float x,
                            float trackTop, float trackHeight, int depth);

 protected:
  void LateUpdate() override;
};

}  // namespace daifugo
