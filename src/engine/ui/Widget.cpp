/*
 * Implements the base widget's size, which is kept from going negative, its inherited alpha and
 * its pivot-placed rectangle.
 */
#include "engine/ui/Widget.h"

#include "engine/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiHost.h"

namespace engine::ui {

void Widget::SetSize(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
}

float Widget::finalAlpha() const {
  float a = alpha();
  if (Panel* own = host::Get<Panel>(host::OwnerOf(*this))) a *= own->alpha;
  for (Object* o = host::ParentOf(host::OwnerOf(*this)); o; o = host::ParentOf(*o)) {
    // The nearest widget above already accounts for its own panel and everything higher; climbing
    // on would count those alphas twice.
    if (Widget* w = host::Get<Widget>(*o)) return a * w->finalAlpha();
    if (Panel* p = host::Get<Panel>(*o)) a *= p->alpha;
  }
  return a;
}

RectF Widget::localRect() const {
  Vec2f p = PivotOffset(pivot_);
  return {-p.x * width_, -p.y * height_, static_cast<float>(width_), static_cast<float>(height_)};
}

}  // namespace engine::ui
