// How close one rule is to another, in agreement points (0..65), as a rate and as a whole
// percentage; and the normalised copy the nationwide lobby matches rooms with. Scoring is by
// group: a house rule switched off in both rules matches its whole group, whatever its
// sub-options hold.
#pragma once

#include <cstdint>

#include "rules/DfRule.h"
#include "rules/RuleFormOptions.h"

namespace daifugo {

class RuleSet;

class RateOfSameRule {
 public:
  // The points of a default rule against itself.
  static const int32_t pointMax;

  static int32_t GetPoint(const DfRule& a, const DfRule& b);
  // Against the selected rule set's rule.
  static int32_t GetPoint(const DfRule& rule, const RuleSet& ruleSet);
  // Exactly 1 at pointMax, else points / pointMax as a 32-bit float.
  static float GetRate(int32_t points);
  static float GetRate(const DfRule& a, const DfRule& b) { return GetRate(GetPoint(a, b)); }
  static float GetRate(const DfRule& rule, const RuleSet& ruleSet);
  // 100 at a rate of exactly 1, else the rate times 100 rounded down.
  static int32_t GetPercent(float rate);
  static int32_t GetPercent(const DfRule& rule, const RuleSet& ruleSet);
  // A copy (through the rule form) with every sub-option of a switched-off group reset to
  // its default.
  static DfRule GetRound(const DfRule& rule, RuleFormOptions options = {});
};

}  // namespace daifugo
