// The groups of rule options a rule view shows as buttons, in the view's order: per group
// the button's object name, whether the group is in use in a rule, and whether two rules
// agree on it. A group with a master switch counts as equal when both rules have it off,
// different when only one has it on, and otherwise compares its listed options.
#pragma once

#include <span>
#include <string_view>

#include "rules/DfRule.h"

namespace daifugo {

struct RuleGroup {
  std::string_view buttonName;
  bool (*isOn)(const DfRule& rule, bool changable);
  bool (*isEqual)(const DfRule& a, const DfRule& b);
};

class RuleGroups {
 public:
  RuleGroups() = delete;
  static constexpr size_t kCount = 18;
  // The eighteen buttons, the reset button last.
  static std::span<const RuleGroup> All();
  static const RuleGroup* Find(std::string_view buttonName);
};

}  // namespace daifugo
