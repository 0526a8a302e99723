// The rule string: Base64 of the rule form, as rooms, rankings and game reports carry it.
#pragma once

#include <string>
#include <string_view>

#include "rules/DfRule.h"
#include "rules/RuleFormOptions.h"

namespace daifugo {

class RuleString {
 public:
  static std::string Create(const DfRule& rule, RuleFormOptions options = {});
  // A new default record with the form read over it; bad Base64 or a bad form is a DataError.
  // Bytes after the form are ignored.
  static DfRule Parse(std::string_view ruleString);
};

}  // namespace daifugo
