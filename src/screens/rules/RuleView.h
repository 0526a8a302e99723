// Shows a rule as eighteen group buttons (the player count, sixteen option groups, the reset
// button) and, when given a second rule, marks every group that differs. Rows of the detail
// windows write straight into the shown rule. A changeable view saves the rule sets when it
// is destroyed, so edits made in any editable view persist.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "rules/DfRule.h"
#include "screens/rules/RuleGroups.h"

namespace daifugo {

class ButtonRule;
class FieldRulePlayerNum;

class RuleView : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Shows rule against itself, changeable.
  void SetRule(DfRule& rule);
  void SetRule(DfRule& rule, DfRule& ruleCompare, bool changable);
  void UpdateRule();

  DfRule* rule() const { return rule_; }
  DfRule* ruleCompare() const { return ruleCompare_; }
  bool changable() const { return changable_; }
  ButtonRule* button(std::string_view name) const;
  const std::array<ButtonRule*, RuleGroups::kCount>& buttons() const { return buttons_; }
  FieldRulePlayerNum* playerNum() const { return playerNum_; }
  // The figure of the player count: "settei_txt_" + the count ("" before a rule is shown).
  std::string playerNumSprite() const;

  // The reset button's click (the owner decides what a reset means).
  std::function<void()> onReset;
  // Run when a changeable view is destroyed; by default saves the shared rule sets.
  std::function<void()> onSave;

  // A view under parent: the eighteen buttons in a grid of three columns.
  static RuleView* Build(engine::Object& parent, const std::string& name, int depth);

 private:
  std::array<ButtonRule*, RuleGroups::kCount> buttons_{};
  FieldRulePlayerNum* playerNum_ = nullptr;
  DfRule* rule_ = nullptr;
  DfRule* ruleCompare_ = nullptr;
  bool changable_ = false;
};

}  // namespace daifugo
