/*
 * Couples a button's enabled state with the colours of its widgets. Awake collects the widgets
 * that SetEnabled later tints; without a button the list stays empty and SetEnabled does nothing.
 */
#include "table/ButtonInGame.h"

#include "engine/Object.h"

namespace daifugo {

void ButtonInGame::Awake() {
  button = object().GetComponent<engine::ui::Button>();
  widgets.clear();
  if (!button) return;
  widgets.push_back(object().GetComponent<engine::ui::Widget>());
  engine::Object* text = object().FindChild("Text");
  widgets.push_back(text ? text->GetComponent<engine::ui::Widget>() : nullptr);
}

void ButtonInGame::SetActive(bool b) {
  object().SetActive(b);
  // Showing clears an earlier disabled state, so a caller that wants the button shown but disabled
  // must call SetEnabled(false) afterwards.
  if (b) SetEnabled(true);
}

void ButtonInGame::SetEnabled(bool b) {
  engine::ui::Button* btn = button.get();
  if (!btn) return;
  btn->SetEnabled(b);
  for (const engine::Ref<engine::ui::Widget>& ref : widgets) {
    if (engine::ui::Widget* w = ref.get()) w->SetColor(b ? btn->defaultColor : btn->disabledColor);
  }
}

}  // namespace daifugo
