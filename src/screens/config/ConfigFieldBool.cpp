/*
 * Shows a switch as an On and an Off button, exactly one of them lit. A press only calls SetParam,
 * whose redraw comes back through UpdateTitle; pressing the lit button changes nothing, because
 * SetParam drops an equal value.
 */
#include "screens/config/ConfigFieldBool.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "screens/config/ButtonConfig.h"

namespace daifugo {
namespace {

ButtonConfig* Part(engine::Object& row, const char* name) {
  engine::Object* o = row.FindChild(name);
  return o != nullptr ? o->GetComponent<ButtonConfig>() : nullptr;
}

}  // namespace

void ConfigFieldBool::Setup(std::string_view paramName) {
  ConfigField::Setup(paramName);
  buttonOn = Part(object(), "On");
  buttonOff = Part(object(), "Off");
}

void ConfigFieldBool::Start() {
  if (buttonOn != nullptr)
    if (auto* b = buttonOn->object().GetComponent<engine::ui::Button>())
      b->onClick += [this] { SetParam(true); };
  if (buttonOff != nullptr)
    if (auto* b = buttonOff->object().GetComponent<engine::ui::Button>())
      b->onClick += [this] { SetParam(false); };
  ConfigField::Start();
}

// The buttons follow the row's own value; a parent that is off greys only the title.
void ConfigFieldBool::UpdateTitle() {
  const bool on = isEnabled();
  if (buttonOn != nullptr) buttonOn->SetValue(on);
  if (buttonOff != nullptr) buttonOff->SetValue(!on);
  ConfigField::UpdateTitle();
}

}  // namespace daifugo
