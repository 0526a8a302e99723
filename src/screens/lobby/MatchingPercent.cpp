/*
 * Writes a rule's match percent, measured against the shared rule set, into the label; without a
 * label nothing is calculated.
 */
#include "screens/lobby/MatchingPercent.h"

#include "engine/ui/Label.h"
#include "rules/RateOfSameRule.h"
#include "screens/lobby/LobbyTexts.h"
#include "screens/rules/RuleSetStore.h"

namespace daifugo::lobby {

void MatchingPercent::SetPercent(const DfRule& rule) {
  if (engine::ui::Label* l = percentLabel.get()) {
    l->SetText(LobbyTexts::Percent(RateOfSameRule::GetPercent(rule, RuleSetStore::Shared())));
  }
}

}  // namespace daifugo::lobby
