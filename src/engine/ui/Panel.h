// A panel draws the widgets below it (down to the next panel) in the order of their depth,
// whatever their place in the tree, and may clip them to a rectangle. Scroll views move the
// clipping rectangle and tell listeners through `onClipMove`.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine::ui {

class Panel : public Component {
 public:
  int depth = 0;
  float alpha = 1.0f;
  bool clipping = false;
  // Clipping rectangle in the panel's local space: centre and size, before the offset.
  RectF clipRegion{-320, -568, 640, 1136};
  Vec2f clipOffset;

  // The clipping rectangle as it stands, offset included (local space, y up).
  RectF finalClipRegion() const {
    return {clipRegion.x + clipOffset.x, clipRegion.y + clipOffset.y, clipRegion.w, clipRegion.h};
  }
  void SetClipRegionCentered(float cx, float cy, float w, float h) {
    clipRegion = {cx - w / 2, cy - h / 2, w, h};
  }
  // Moves the clip rectangle and raises `onClipMove`.
  void MoveClip(Vec2f delta);

  Event<Panel&> onClipMove;
};

}  // namespace engine::ui
