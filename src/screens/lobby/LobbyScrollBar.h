// The visible vertical bar of a lobby list: a thin thumb beside the list that follows the
// scroll bar's value and share. It is drawn (alpha 1) only while the list's content is taller
// than its view, and hidden (alpha 0) otherwise.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class ScrollBar;
class ScrollView;
class Sprite;
}  // namespace engine::ui

namespace daifugo {
class ScrollList;
}  // namespace daifugo

namespace daifugo::lobby {

class LobbyScrollBar : public engine::Component {
 public:
  static constexpr int kMinThumb = 40;

  engine::Ref<engine::ui::ScrollView> scrollView;
  engine::Ref<engine::ui::ScrollBar> bar;
  engine::Ref<engine::ui::Sprite> thumb;
  float trackTop = 0;
  float trackHeight = 0;

  // Alpha 1 when the content can scroll vertically, else 0.
  void ShowIfScrollable();
  static bool CanScrollVertically(const engine::ui::ScrollView& view);

  // A bar at the right edge of that list, whose view is width × height.
  static LobbyScrollBar& Build(ScrollList& list, int width, int height);

 protected:
  void LateUpdate() override;
};

}  // namespace daifugo::lobby
