// The last step before play: the rule that will be played (the user's own, or the chosen
// rule or room's) against the user's rule, with the match percent for another's rule, the
// start button and the button that changes the user's rule.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Vec3.h"
#include "rules/DfRule.h"
#include "screens/lobby/WindowLobby.h"

namespace engine::ui {
class Sprite;
}

namespace daifugo {
class RuleView;
}

namespace daifugo::lobby {

class MatchingPercent;

class WindowConfirmRule : public WindowLobby {
 public:
  engine::Ref<RuleView> ruleView;
  engine::Ref<MatchingPercent> matchingPercent;
  engine::Ref<engine::ui::Sprite> buttonStartSp;
  engine::Ref<engine::ui::Sprite> buttonChangeRuleSp;
  engine::Vec3 ruleViewPosDefault{};
  engine::Vec3 ruleViewPosOffset{0, 30, 0};
  bool isOwnRule = false;
  std::function<void()> onBack;

  // The user's current rule.
  void Open(std::function<void()> back);
  void Open(const DfRule& rule, bool ownRule, std::function<void()> back);
  void Close() { object().SetActive(false); }
  void OnButtonStart();
  void OnButtonBack();
  void OnButtonChangeRule();
  // After the change-rule window: the own rule is shown anew, another's compared anew.
  void OnFinishChangeRule();
  // The rule the start button plays.
  const DfRule* playedRule() const;

  static WindowConfirmRule& Build(engine::Object& root);

 private:
  void ShowButtons();
  void ShowPercent();
  DfRule shownRule_;  // another's rule while one is shown
};

}  // namespace daifugo::lobby
