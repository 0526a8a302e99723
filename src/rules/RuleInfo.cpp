/*
 * Keeps a rule's text, its parsed form and its score against the selected rule in step by setting
 * them together.
 */
#include "rules/RuleInfo.h"

#include "rules/RateOfSameRule.h"
#include "rules/RuleString.h"

namespace daifugo {

RuleInfo::RuleInfo(std::string_view text, const DfRule& selected) {
  SetRule(text, selected);
}

RuleInfo::RuleInfo(const DfRule& source, const DfRule& selected, RuleFormOptions options) {
  SetRule(RuleString::Create(source, options), selected);
}

void RuleInfo::SetRule(std::string_view text, const DfRule& selected) {
  // Parsed before anything is stored, so unreadable text leaves the existing members unchanged.
  DfRule parsed = RuleString::Parse(text);
  ruleString = std::string(text);
  rule = parsed;
  pointOfSameRule = RateOfSameRule::GetPoint(selected, rule);
  rateOfSameRule = RateOfSameRule::GetRate(pointOfSameRule);
}

}  // namespace daifugo
