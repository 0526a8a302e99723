// The base of everything the UI draws: a rectangle of `width` × `height` UI units around the
// object's position (placed by the pivot), a drawing depth inside its panel, a colour whose
// alpha multiplies down the tree, and the component's `enabled` flag (a disabled widget is
// not drawn).
#pragma once

#include "engine/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/ui/Pivot.h"

namespace engine::ui {

struct UiDrawContext;

class Widget : public Component {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  virtual void SetSize(int width, int height);
  void SetWidth(int w) { SetSize(w, height_); }
  void SetHeight(int h) { SetSize(width_, h); }

  Pivot pivot() const { return pivot_; }
  void SetPivot(Pivot p) { pivot_ = p; }

  int depth() const { return depth_; }
  void SetDepth(int d) { depth_ = d; }

  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  // Own alpha times the alpha of every widget and panel above it.
  float finalAlpha() const;

  // The rectangle in the object's local space (y up), placed by the pivot.
  RectF localRect() const;

  // The panel that draws this widget was re-parented or moved; draw order is collected
  // afresh every frame, so this only exists for callers that announce it.
  void ParentHasChanged() {}

  // Brings what the widget shows up to date (a label lays its text out); drawing does it too.
  virtual void Layout() {}

  // Draws the widget; `localToPixels` maps its local space to frame-buffer pixels.
  virtual void Draw(UiDrawContext& ctx, const Affine2& localToPixels, float alpha) = 0;

 protected:
  int width_ = 100;
  int height_ = 100;
  Pivot pivot_ = Pivot::Center;
  int depth_ = 0;
  Color color_ = Color::White();
};

}  // namespace engine::ui
