// The controller of the "Rule" scene: the user edits the five saved rule sets one page at a
// time (the pager), resets the shown set to the default rule after a question, and goes
// back to "Title", which saves the sets; the set selected then is the user's current rule.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class Dialog;
class RuleSetWindow;
class RuleView;

class RuleController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "Rule";
  static constexpr std::string_view kTips =
      "各ルールをタップするとルールを変更する事ができます。ルール名をタップするとルールの説明が表示されます。左右で保存されたルールセットを切り替えます。ルールセットの名前はタップで変更することができます。";

  engine::ui::Label* tips = nullptr;
  RuleView* ruleView = nullptr;
  RuleSetWindow* pager = nullptr;
  Dialog* dialog = nullptr;
  Dialog* dialog2 = nullptr;

  void Start() override;
  void OnButtonBack() { GoToTitle(); }
  // Saves the sets and loads "Title".
  void GoToTitle();
  // Asks whether to reset the shown set; Yes resets it.
  void OnButtonReset();
  void ResetRule();

  static std::string ResetQuestion(const std::string& setName);
  static std::string ResetNotice(const std::string& setName);

  // Builds the scene (registered as "Rule" by the app).
  static void BuildScene();
};

}  // namespace daifugo
