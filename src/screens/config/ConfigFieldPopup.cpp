/*
 * Links a drop-down list to one setting. Setup looks the parts up by path, so the child objects
 * must exist by then; a part that isn't found stays null and the other methods skip it. A picked
 * index goes to SetParam, and UpdateTitle puts the current choice's caption on the button.
 */
#include "screens/config/ConfigFieldPopup.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "screens/rules/RuleFieldDropdown.h"

namespace daifugo {

void ConfigFieldPopup::Setup(std::string_view paramName) {
  ConfigField::Setup(paramName);
  buttonOpen = object().FindChild("PopupList/ButtonOpen");
  if (engine::Object* list = object().FindChild("PopupList/DropdownList"))
    dropdown = list->GetComponent<RuleFieldDropdown>();
}

void ConfigFieldPopup::Start() {
  if (buttonOpen != nullptr)
    if (auto* b = buttonOpen->GetComponent<engine::ui::Button>())
      b->onClick += [this] { OnButtonOpen(); };
  ConfigField::Start();
}

void ConfigFieldPopup::OnButtonOpen() {
  if (dropdown == nullptr) return;
  if (dropdown->isOpen()) {
    dropdown->Close();
    return;
  }
  // The list works in indexes, so Obj2Int and Int2Obj convert in each direction between them and
  // the setting's own value.
  dropdown->Open(Obj2Int(value()), [this](std::int32_t index) { SetParam(Int2Obj(index)); });
}

void ConfigFieldPopup::UpdateTitle() {
  if (buttonOpen != nullptr && dropdown != nullptr)
    if (engine::Object* text = buttonOpen->FindChild("Text"))
      if (auto* label = text->GetComponentInChildren<engine::ui::Label>())
        label->SetText(dropdown->GetCaption(Obj2Int(value())));
  ConfigField::UpdateTitle();
}

}  // namespace daifugo
