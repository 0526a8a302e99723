/*
 * Awake hooks the click to the Button on the same object. OnClick then either opens a window
 * itself or walks up to the parent and forwards to its "Title" child, giving up silently when a
 * link of that walk is absent.
 */
#include "screens/rules/ButtonQuestion.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "screens/rules/ButtonHelp.h"
#include "screens/rules/WindowRuleHelp.h"

namespace daifugo {

void ButtonQuestion::Awake() {
  if (auto* button = object().GetComponent<engine::ui::Button>())
    button->onClick += [this] { OnClick(); };
}

void ButtonQuestion::OnClick() {
  if (!link) {
    WindowRuleHelp* window = WindowRuleHelp::Create();
    if (window != nullptr) window->Open(paramName, label != nullptr ? label->text() : "");
    return;
  }
  engine::Object* parent = object().parent();
  engine::Object* title = parent != nullptr ? parent->FindChild("Title") : nullptr;
  if (title == nullptr) return;
  if (auto* help = title->GetComponent<ButtonHelp>()) help->OnClick();
}

}  // namespace daifugo
