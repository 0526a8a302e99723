// The nationwide rule list: one row per rule of the listed rooms (and the running event's
// rule), ordered by match or by players; join a rule or create a room with one's own rule.
#pragma once

#include <optional>

#include "rules/RuleInfo.h"
#include "screens/lobby/WindowLobbyList.h"

namespace daifugo::lobby {

class WindowRuleList : public WindowLobbyList {
 public:
  void OnButtonBack() override;
  void OnButtonCreate();
  void OnButtonJoin(const RuleInfo& rule);

  static WindowRuleList& Build(engine::Object& root);

 protected:
  // Takes that rule (none: the user's own) into the rule confirmation.
  void Choose(const std::optional<RuleInfo>& rule);
  void PrepareEntries(LobbyController& c) override { c.SortRule(); }
  int EntryCount(const LobbyController& c) const override;
  void FillRow(engine::Object& row, const LobbyController& c, int index) override;
  LobbyController::Sort CurrentSort(const LobbyController& c) const override { return c.ruleSort; }
  void ApplySort(LobbyController& c, LobbyController::Sort order) override { c.ruleSort = order; }
};

}  // namespace daifugo::lobby
