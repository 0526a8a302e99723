// A rule met in a room or a ranking, as the lobby shows it: its rule string, the rule read
// from it and its similarity to the user's selected rule set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/DfRule.h"
#include "rules/RuleFormOptions.h"

namespace daifugo {

class RuleInfo {
 public:
  // From a rule string; a string that cannot be read is a DataError.
  RuleInfo(std::string_view ruleString, const DfRule& selected);
  // From a record: its rule string is made and read back, so `rule` passes the rule form.
  RuleInfo(const DfRule& rule, const DfRule& selected, RuleFormOptions options = {});

  // Stores the text, reads the rule from it and scores it against `selected`.
  void SetRule(std::string_view text, const DfRule& selected);

  std::string ruleString;
  DfRule rule;
  int32_t pointOfSameRule = 0;
  float rateOfSameRule = 0;
  // Filled in by the lobby.
  int32_t connectedPlayers = 0;
  int32_t openCount = 0;
};

}  // namespace daifugo
