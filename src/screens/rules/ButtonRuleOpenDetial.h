// A group button of a rule view: a click opens the detail window named by windowDetail for
// the enclosing view.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class WindowRuleDetail;

class ButtonRuleOpenDetial : public engine::Component {
 public:
  // The detail windows: the current one, and the older one without the shuffle row.
  static constexpr std::string_view kWindowDetail = "WindowRuleDetail";
  static constexpr std::string_view kWindowDetailBackward = "WindowRuleDetailBackward";

  std::string windowDetail{kWindowDetail};

  void Awake() override;
  // Nothing (nullptr) without a template or outside a rule view.
  WindowRuleDetail* OnClick();
};

}  // namespace daifugo
