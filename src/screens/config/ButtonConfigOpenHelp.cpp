/*
 * Fills the inherited spriteName and paramName from the surrounding row; each keeps its earlier
 * value when the label or the ConfigField is missing.
 */
#include "screens/config/ButtonConfigOpenHelp.h"

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "screens/config/ConfigField.h"

namespace daifugo {

void ButtonConfigOpenHelp::Start() {
  if (engine::Object* text = object().FindChild("Text/Label"))
    if (auto* label = text->GetComponent<engine::ui::Label>()) spriteName = label->text();
  if (auto* field = object().GetComponentInParent<ConfigField>()) paramName = field->paramName();
}

}  // namespace daifugo
