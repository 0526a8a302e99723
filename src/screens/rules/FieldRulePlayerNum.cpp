/*
 * SetValue derives both texts from the count, so 4 gives "settei_txt_4" and "4人"; the sprite name
 * is kept even when Awake found no label.
 */
#include "screens/rules/FieldRulePlayerNum.h"

#include "engine/Object.h"
#include "engine/ui/Label.h"

namespace daifugo {

void FieldRulePlayerNum::Awake() {
  label_ = object().GetComponent<engine::ui::Label>();
}

void FieldRulePlayerNum::SetValue(int playerNum) {
  spriteName_ = std::string(kPrefix) + std::to_string(playerNum);
  if (label_ != nullptr) label_->SetText(std::to_string(playerNum) + "人");
}

}  // namespace daifugo
