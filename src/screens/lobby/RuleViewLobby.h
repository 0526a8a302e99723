// A row of the nationwide rule list: the match percent against the user's rule, the players
// on that rule (marked while it is the running event's rule) and a join button.
#pragma once

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "rules/RuleInfo.h"

namespace engine::ui {
class Label;
}

namespace daifugo::lobby {

class RuleViewLobby : public engine::Component {
 public:
  static constexpr const char* kTemplate = "RuleViewLobby";

  std::optional<RuleInfo> rule;
  engine::Ref<engine::ui::Label> ruleMatchingPer;
  engine::Ref<engine::ui::Label> playerNum;
  engine::Ref<engine::ui::Label> ruleSummary;
  std::function<void(const RuleInfo&)> onJoin;  // the list window's row join

  void SetRule(const RuleInfo& info, bool isEventRule);
  void OnButtonJoin();

  static void Build(engine::Object& root);
  static void RegisterTemplate();
};

}  // namespace daifugo::lobby
