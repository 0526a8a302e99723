// A one-line digest of a rule for list rows: the table size, the allotted time and the
// best-known options that are on.
#pragma once

#include <string>

#include "rules/DfRule.h"

namespace daifugo::lobby {

class RuleSummary {
 public:
  RuleSummary() = delete;
  static std::string Text(const DfRule& rule);
};

}  // namespace daifugo::lobby
