/*
 * Keeps the open button's caption in step with the bound value and turns clicks on that button
 * into opening or closing the list. The list's answer goes through the row's own Click and is not
 * stored here.
 */
#include "screens/rules/RuleFieldPopup.h"

#include "engine/ui/Label.h"
#include "rules/DfRule.h"
#include "screens/rules/RuleFieldDropdown.h"
#include "screens/rules/RuleView.h"

namespace daifugo {

RuleFieldPopup::RuleFieldPopup(std::string paramName)
    : RuleFieldPopup(std::move(paramName), Kind::Popup, ParamType::Int) {}

RuleFieldPopup::RuleFieldPopup(std::string paramName, Kind kind, ParamType paramType)
    : RuleField(std::move(paramName), kind, paramType) {}

void RuleFieldPopup::UpdateTitle() {
  RuleField::UpdateTitle();
  if (label == nullptr) return;
  const int32_t v = value();
  std::string caption = dropdown != nullptr ? dropdown->GetCaption(v) : std::string();
  // A value that no item carries still gets a text: the field's own format, or the bare number
  // when DfRule finds no such field.
  if (caption.empty()) {
    const DfRuleField* field = DfRule::FindField(paramName());
    caption = field != nullptr ? field->FormatValue(v) : std::to_string(v);
  }
  label->SetText(caption);
}

void RuleFieldPopup::OnButtonOpen() {
  if (view() == nullptr || !view()->changable() || dropdown == nullptr) return;
  if (dropdown->isOpen()) {
    dropdown->Close();
    return;
  }
  dropdown->Open(value(), [this](int32_t answer) { Click(Int2Obj(answer)); });
}

}  // namespace daifugo
