/*
 * Awake caches the label widgets and the background sprite, SetValue records both flags and
 * recolours those parts, and EnableDragObject adds dragging on top. A SetValue before Awake just
 * stores the flags, since the cached parts are still empty then.
 */
#include "screens/rules/ButtonRule.h"

#include <string>

#include "engine/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/DragObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace daifugo {

void ButtonRule::Awake() {
  if (engine::Object* text = object().FindChild("Text"))
    labelWidgets_ = text->GetComponentsInChildren<engine::ui::Widget>(true);
  if (engine::Object* button = object().FindChild("Button"))
    back_ = button->GetComponent<engine::ui::Sprite>();
}

void ButtonRule::SetValue(bool isEnable, bool isEqual) {
  isEnable_ = isEnable;
  isEqual_ = isEqual;
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  for (engine::ui::Widget* w : labelWidgets_) w->SetColor(isEnable ? engine::Color::White() : grey);
  if (back_ == nullptr) return;
  // A mismatch wins over the enabled state: isEnable false with isEqual false gives kMismatch
  // under a grey label, while false with true gives kNoSelect.
  const std::string_view sprite = !isEqual ? kMismatch : isEnable ? kMatch : kNoSelect;
  back_->SetSpriteName(std::string(sprite));
}

void ButtonRule::EnableDragObject(engine::Object& dragTarget,
                                  std::function<void()> onReleaseDragItem) {
  onReleaseDragItem_ = std::move(onReleaseDragItem);
  auto* drag = object().AddComponent<engine::ui::DragObject>();
  drag->target = &dragTarget;
  drag->scale = {1, 0};
  // The handler reads the member when the drag ends, and an empty callback is skipped.
  drag->onDragEnd += [this] {
    if (onReleaseDragItem_) onReleaseDragItem_();
  };
}

std::string_view ButtonRule::backSpriteName() const {
  return back_ == nullptr ? std::string_view() : std::string_view(back_->spriteName());
}

}  // namespace daifugo
