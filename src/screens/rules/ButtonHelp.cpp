/*
 * Opens a rule help window with this button's paramName and spriteName when clicked.
 */
#include "screens/rules/ButtonHelp.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "screens/rules/WindowRuleHelp.h"

namespace daifugo {

void ButtonHelp::Awake() {
  if (auto* button = object().GetComponent<engine::ui::Button>())
    button->onClick += [this] { OnClick(); };
}

void ButtonHelp::OnClick() {
  WindowRuleHelp* window = WindowRuleHelp::Create();
  if (window == nullptr) return;
  // If Open throws, the window just created is destroyed before the error is passed on.
  try {
    window->Open(paramName, spriteName);
  } catch (...) {
    engine::Object::Destroy(&window->object());
    throw;
  }
}

}  // namespace daifugo
