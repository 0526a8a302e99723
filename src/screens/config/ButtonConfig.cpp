/*
 * Awake looks up the label widgets and the background once, and SetValue only recolours what was
 * found. Before Awake, SetValue just stores the flag, as the list is still empty and the
 * background null; a missing child is tolerated the same way, and isEnable() still answers
 * correctly.
 */
#include "screens/config/ButtonConfig.h"

#include <string>

#include "engine/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "screens/rules/ButtonRule.h"

namespace daifugo {

void ButtonConfig::Awake() {
  if (engine::Object* text = object().FindChild("Text"))
    labelWidgets_ = text->GetComponentsInChildren<engine::ui::Widget>(true);
  if (engine::Object* button = object().FindChild("Button"))
    back_ = button->GetComponent<engine::ui::Sprite>();
}

void ButtonConfig::SetValue(bool isEnable) {
  isEnable_ = isEnable;
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  for (engine::ui::Widget* w : labelWidgets_) w->SetColor(isEnable ? engine::Color::White() : grey);
  if (back_ != nullptr)
    back_->SetSpriteName(std::string(isEnable ? ButtonRule::kMatch : ButtonRule::kNoSelect));
}

std::string_view ButtonConfig::backSpriteName() const {
  return back_ == nullptr ? std::string_view() : std::string_view(back_->spriteName());
}

}  // namespace daifugo
