/*
 * Bind copies the row's key and the label's current text into the inherited fields, so it must run
 * after the label has its caption.
 */
#include "screens/rules/ButtonRuleOpenHelp.h"

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "screens/rules/RuleField.h"

namespace daifugo {

void ButtonRuleOpenHelp::Bind(const RuleField& row) {
  paramName = row.paramName();
  if (engine::Object* text = object().FindChild("Text/Label"))
    if (auto* label = text->GetComponent<engine::ui::Label>()) spriteName = label->text();
}

}  // namespace daifugo
