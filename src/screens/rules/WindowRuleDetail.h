// The detail window of one option group: its rows bound to the view's rule (on/off rows,
// drop-down rows, the turn-time row), each title marked like the group buttons. Closing it
// redraws the view's group buttons and destroys the window.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace daifugo {

class RuleField;
class RuleView;

class WindowRuleDetail : public engine::Component {
 public:
  static constexpr float kRowPitch = 76;

  ~WindowRuleDetail() override;

  RuleView* ruleView() const { return ruleView_; }
  const std::vector<std::unique_ptr<RuleField>>& rows() const { return rows_; }
  RuleField* row(std::string_view paramName) const;
  void OnButtonClose();

  // A window for the group button's rows, under the UI root, bound to the view.
  static WindowRuleDetail* Open(RuleView& view, std::string_view buttonName, bool withShuffle);

 private:
  RuleView* ruleView_ = nullptr;
  std::vector<std::unique_ptr<RuleField>> rows_;
};

}  // namespace daifugo
