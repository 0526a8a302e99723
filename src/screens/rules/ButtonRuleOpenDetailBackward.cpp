/*
 * Awake swaps the window name in the ButtonRuleOpenDetial on the same object once, so the switch
 * must be set before this component wakes.
 */
#include "screens/rules/ButtonRuleOpenDetailBackward.h"

#include "engine/Object.h"
#include "foundation/storage/BackwardSwitches.h"

namespace daifugo {

void ButtonRuleOpenDetailBackward::Awake() {
  if (!BackwardSwitches::BwChooseShuffle()) return;
  if (auto* open = object().GetComponent<ButtonRuleOpenDetial>())
    open->windowDetail = WindowDetailBackward;
}

}  // namespace daifugo
