/*
 * Keeps the panel object's position, its clip offset and the scroll bars in step. MoveRelative and
 * SetDragAmount measure content and clip in the panel's space, work out an allowed move, apply it
 * to the object and its opposite to the clip, then refresh the bars. A bar's change comes back
 * through UpdatePosition, which a flag blocks during that refresh.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

// Grows the bounds by the four transformed corners of each enabled widget below the top object.
// The top gets the identity matrix and its own widget is left out, so the result is in the panel's
// local space. An inactive object drops its whole subtree; a disabled widget drops only itself.
void Accumulate(Object& obj, const Affine2& toPanel, bool isTop, RectF& bounds, bool& any) {
  if (!host::ActiveInHierarchy(obj)) return;
  Affine2 m = isTop ? Affine2{} : toPanel * host::LocalMatrix(obj);
  if (!isTop) {
    if (Widget* w = host::Get<Widget>(obj); w && host::Enabled(*w)) {
      RectF r = w->localRect();
      Vec2f c[4] = {m.Apply({r.x, r.y}), m.Apply({r.Right(), r.y}), m.Apply({r.x, r.Top()}),
                    m.Apply({r.Right(), r.Top()})};
      for (auto& p : c) {
        // The first corner seeds the rectangle; growing an empty one would take in the origin as
        // well.
        if (!any) {
          bounds = {p.x, p.y, 0, 0};
          any = true;
        }
        float x0 = std::min(bounds.x, p.x), y0 = std::min(bounds.y, p.y);
        float x1 = std::max(bounds.Right(), p.x), y1 = std::max(bounds.Top(), p.y);
        bounds = {x0, y0, x1 - x0, y1 - y0};
      }
    }
  }
  host::ForEachChild(obj, [&](Object& c) { Accumulate(c, m, false, bounds, any); });
}

}  // namespace

Panel* ScrollView::panel() const {
  return host::Get<Panel>(host::OwnerOf(*this));
}

void ScrollView::Start() {
  // Bars have to be assigned before Start to be followed.
  if (ScrollBar* bar = verticalScrollBar.get())
    bar->onChange.Add([this](float) { UpdatePosition(); });
  if (ScrollBar* bar = horizontalScrollBar.get())
    bar->onChange.Add([this](float) { UpdatePosition(); });
}

RectF ScrollView::ContentBounds() const {
  RectF bounds;
  bool any = false;
  Accumulate(host::OwnerOf(*this), {}, true, bounds, any);
  return bounds;
}

Vec2f ScrollView::ScrolledAmount(const RectF& content, const RectF& clip) const {
  // With y up, scrolling down puts the clip's top below the content's: tops at -50 and 100 give
  // 150.
  return {clip.x - content.x, content.Top() - clip.Top()};
}

void ScrollView::Drag(Vec2f screenDelta) {
  UiRoot* root = UiRoot::Find(host::OwnerOf(*this));
  float k = root ? root->pixelSizeAdjustment() : 1.0f;
  MoveRelative({screenDelta.x * k, screenDelta.y * k});
}

void ScrollView::MoveRelative(Vec2f delta) {
  Panel* p = panel();
  if (!p) return;
  if (movement == Movement::Vertical) delta.x = 0;
  if (movement == Movement::Horizontal) delta.y = 0;
  RectF content = ContentBounds();
  RectF clip = p->finalClipRegion();
  // The clip moves by -delta over the content; keep it inside the content on each axis.
  Vec2f s = ScrolledAmount(content, clip);
  // Content smaller than the clip has a range of 0, which pins it to the top left.
  float maxX = std::max(0.0f, content.w - clip.w), maxY = std::max(0.0f, content.h - clip.h);
  // With content 1000 high in a clip of 400 the range is 600; from 550, a delta.y of 100 stops at
  // 600, so move.y is 50.
  float sx = std::clamp(s.x - delta.x, 0.0f, maxX), sy = std::clamp(s.y + delta.y, 0.0f, maxY);
  Vec2f move{-(sx - s.x), sy - s.y};
  if (movement == Movement::Vertical) move.x = 0;
  if (movement == Movement::Horizontal) move.y = 0;
  if (move.x == 0 && move.y == 0) return;
  Vec2f pos = host::LocalPosition2D(host::OwnerOf(*this));
  host::SetLocalPosition2D(host::OwnerOf(*this), {pos.x + move.x, pos.y + move.y});
  p->MoveClip({-move.x, -move.y});
  UpdateScrollbars();
}

void ScrollView::SetDragAmount(float x, float y) {
  Panel* p = panel();
  if (!p) return;
  RectF content = ContentBounds();
  RectF clip = p->finalClipRegion();
  Vec2f s = ScrolledAmount(content, clip);
  float maxX = std::max(0.0f, content.w - clip.w), maxY = std::max(0.0f, content.h - clip.h);
  float tx = std::clamp(x, 0.0f, 1.0f) * maxX, ty = std::clamp(y, 0.0f, 1.0f) * maxY;
  Vec2f move{-(tx - s.x), ty - s.y};
  if (movement == Movement::Vertical) move.x = 0;
  if (movement == Movement::Horizontal) move.y = 0;
  Vec2f pos = host::LocalPosition2D(host::OwnerOf(*this));
  host::SetLocalPosition2D(host::OwnerOf(*this), {pos.x + move.x, pos.y + move.y});
  // There is no early return for a zero move as in MoveRelative, so onClipMove is raised even when
  // the position stays the same.
  p->MoveClip({-move.x, -move.y});
  UpdateScrollbars();
}

void ScrollView::ResetPosition() {
  SetDragAmount(0, 0);
}

void ScrollView::UpdatePosition() {
  // Without this, setting the vertical bar in UpdateScrollbars would scroll at once with the
  // horizontal bar's old value.
  if (updatingBars_) return;
  ScrollBar* v = verticalScrollBar.get();
  ScrollBar* h = horizontalScrollBar.get();
  SetDragAmount(h ? h->value() : 0.0f, v ? v->value() : 0.0f);
}

void ScrollView::UpdateScrollbars() {
  Panel* p = panel();
  if (!p) return;
  RectF content = ContentBounds();
  RectF clip = p->finalClipRegion();
  Vec2f s = ScrolledAmount(content, clip);
  updatingBars_ = true;
  if (ScrollBar* v = verticalScrollBar.get()) {
    // A clip of 400 over content of 1000, scrolled by 150, gives size 0.4 and value 150 / 600 =
    // 0.25. Without a range the value stays as it was.
    float range = content.h - clip.h;
    v->barSize = content.h > 0 ? std::min(1.0f, clip.h / content.h) : 1.0f;
    if (range > 0) v->SetValue(s.y / range);
  }
  if (ScrollBar* h = horizontalScrollBar.get()) {
    float range = content.w - clip.w;
    h->barSize = content.w > 0 ? std::min(1.0f, clip.w / content.w) : 1.0f;
    if (range > 0) h->SetValue(s.x / range);
  }
  updatingBars_ = false;
}

}  // namespace engine::ui
