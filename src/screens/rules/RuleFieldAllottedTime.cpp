/*
 * The base class draws the row first, then the caption is adjusted. Whether there is a limit is
 * asked of the view's rule, not of the row's value. labelTPos must be taken before the first
 * update with both parts set, because an unlimited turn moves the label to the origin.
 */
#include "screens/rules/RuleFieldAllottedTime.h"

#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "rules/DfRule.h"
#include "screens/rules/RuleView.h"

namespace daifugo {

RuleFieldAllottedTime::RuleFieldAllottedTime(std::string paramName)
    : RuleFieldPopup(std::move(paramName), Kind::AllottedTime, ParamType::Int) {}

void RuleFieldAllottedTime::UpdateTitle() {
  RuleFieldPopup::UpdateTitle();
  if (label == nullptr || sec == nullptr) return;
  const bool infinite = view() != nullptr && view()->rule()->isAllotedTimeInfinisy();
  label->object().SetLocalPosition(infinite ? engine::Vec3{0, 0, 0} : labelTPos);
  sec->SetAlpha(infinite ? 0.0f : 1.0f);
}

}  // namespace daifugo
