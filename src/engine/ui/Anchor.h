// Keeps its object at a side or corner of the UI root's design area, plus an offset as a
// fraction of the area's size and an offset in UI units.
#pragma once

#include "engine/Component.h"
#include "engine/render/Affine2.h"

namespace engine::ui {

class Anchor : public Component {
 public:
  enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };
  Side side = Side::Center;
  Vec2f relativeOffset;
  Vec2f pixelOffset;
  bool runOnlyOnce = false;  // place once, then switch off (the object may move on its own)

  // Places the object now; Update does it every frame (or once).
  void Apply();
  void Update() override {
    Apply();
    if (runOnlyOnce) SetEnabled(false);
  }
};

}  // namespace engine::ui
