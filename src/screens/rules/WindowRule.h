// The table's rule window: the room's rule in a read-only rule view, every group that
// differs from the user's own rule marked. Closing destroys the window.
#pragma once

#include "engine/Component.h"
#include "rules/DfRule.h"

namespace daifugo {

class RuleView;

class WindowRule : public engine::Component {
 public:
  RuleView* ruleView = nullptr;

  // Shows copies of the two rules (the window outlives neither caller's record).
  void Open(const DfRule& rule, const DfRule& ruleCompare);
  void Close();

  // A closed window under the UI root.
  static WindowRule* Build();

 private:
  DfRule rule_;
  DfRule ruleCompare_;
};

}  // namespace daifugo
