// The help window of one option: its title and the help text stored under its key. Each
// opening makes a new window over everything else; closing destroys it.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class WindowRuleHelp : public engine::Component {
 public:
  static constexpr int kPanelDepth = 95;
  static constexpr int kDepth = 1;

  engine::ui::Label* titleLabel = nullptr;
  engine::ui::Label* text = nullptr;

  // Shows the key's help text under the title. A key the help texts lack throws their
  // "key not found! key=" error.
  void Open(const std::string& paramName, const std::string& title);
  void Close();

  std::string titleText() const;
  std::string mesasge() const;

  // A new, closed window under the scene's UI root.
  static WindowRuleHelp* Create();
  // Creates one and opens it with the key's help text under the key's caption.
  static WindowRuleHelp* Show(const std::string& paramName);
};

}  // namespace daifugo
