/*
 * A click finds the enclosing RuleView up the hierarchy and passes it on with this object's own
 * name as the group's key. Of windowDetail only two things count: whether it is empty and whether
 * it equals the backward name.
 */
#include "screens/rules/ButtonRuleOpenDetial.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "screens/rules/RuleView.h"
#include "screens/rules/WindowRuleDetail.h"

namespace daifugo {

void ButtonRuleOpenDetial::Awake() {
  if (auto* button = object().GetComponent<engine::ui::Button>())
    button->onClick += [this] { OnClick(); };
}

WindowRuleDetail* ButtonRuleOpenDetial::OnClick() {
  if (windowDetail.empty()) return nullptr;
  RuleView* view = object().GetComponentInParent<RuleView>();
  if (view == nullptr) return nullptr;
  return WindowRuleDetail::Open(*view, object().name(), windowDetail != kWindowDetailBackward);
}

}  // namespace daifugo
