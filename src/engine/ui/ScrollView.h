// Scrolls the content below a clipping panel: a drag moves the panel's object and shifts its
// clipping rectangle the other way, so the clip stays put on screen while the content moves.
// The content never leaves the clip (it stops at its ends), and a scroll bar shows how far
// it has scrolled.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine::ui {

class Panel;
class ScrollBar;

class ScrollView : public Component {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };
  Movement movement = Movement::Vertical;
  Ref<ScrollBar> verticalScrollBar;
  Ref<ScrollBar> horizontalScrollBar;

  void Start() override;

  // A finger moved by `screenDelta` pixels (y up) while pressing the content.
  void Drag(Vec2f screenDelta);
  // Moves the content by `delta` UI units, keeping it inside the clip.
  void MoveRelative(Vec2f delta);
  // Scrolls to fractions 0..1 of the scrollable range (0: top / left).
  void SetDragAmount(float x, float y);
  // Back to the top-left.
  void ResetPosition();
  // Follows the scroll bars' values.
  void UpdatePosition();
  // Shows the current position on the scroll bars.
  void UpdateScrollbars();

  // The union of the content's widgets in the panel's local space.
  RectF ContentBounds() const;
  Panel* panel() const;

 private:
  Vec2f ScrolledAmount(const RectF& content, const RectF& clip) const;
  bool updatingBars_ = false;
};

}  // namespace engine::ui
