#pragma once
// The scrolled column of friend rows of a friend picker: a clipped panel 620 wide holding a
// vertical scroll view whose grid stacks one row per 118 units from the top.

namespace engine {
class Object;
}
namespace engine::ui {
class Grid;
class ScrollView;
}  // namespace engine::ui

namespace daifugo {

struct FriendPickerRows {
  static constexpr float kPitch = 118;

  engine::ui::ScrollView* view = nullptr;
  engine::Object* rows = nullptr;
  engine::ui::Grid* grid = nullptr;

  // Under `root` as "ScrollView"; `top` is the clip's upper edge, `panelDepth` its panel's depth.
  static FriendPickerRows Build(engine::Object& root, float top, float height, int panelDepth = 0);
};

}  // namespace daifugo
