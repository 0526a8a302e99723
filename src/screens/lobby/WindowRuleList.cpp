/*
 * Supplies the controller's rules as list entries and sends both joining and creating through
 * Choose, with or without a rule. A tab change just records the new order; the sorting itself
 * happens in PrepareEntries, when the SetViews call at the end of OnTab runs it.
 */
#include "screens/lobby/WindowRuleList.h"

#include "engine/ui/Button.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/UiBuild.h"
#include "records/RankingManager.h"
#include "screens/lobby/RuleViewLobby.h"

namespace daifugo::lobby {

int WindowRuleList::EntryCount(const LobbyController& c) const {
  return static_cast<int>(c.rules.size());
}

void WindowRuleList::FillRow(engine::Object& row, const LobbyController& c, int index) {
  const RuleInfo& rule = c.rules[static_cast<std::size_t>(index)];
  RankingManager* ranking = RankingManager::instance();
  // Without a ranking manager the row is simply shown as a normal rule.
  const bool isEvent = ranking != nullptr && ranking->IsEventRule(rule.ruleString);
  if (auto* view = row.GetComponent<RuleViewLobby>()) view->SetRule(rule, isEvent);
}

void WindowRuleList::OnButtonBack() {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->CloseRuleList();
  c->OpenZenkoku();
}

void WindowRuleList::OnButtonCreate() {
  // Passing no rule also clears one left in the controller by an earlier choice.
  Choose(std::nullopt);
}

void WindowRuleList::OnButtonJoin(const RuleInfo& rule) {
  Choose(rule);
}

void WindowRuleList::Choose(const std::optional<RuleInfo>& rule) {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->selectedRuleInfo = rule;
  // The automatic choice in WindowZenkoku sets this flag, so a choice made by hand has to reset
  // it. Both values are stored before the confirmation opens.
  c->isOmakase = false;
  c->CloseRuleList();
  c->OpenConfirmRule();
}

WindowRuleList& WindowRuleList::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowRuleList>();
  RuleViewLobby::RegisterTemplate();
  ScrollList& list =
      BuildList(*window, root, RuleViewLobby::kTemplate,
                "参加できるルールがありません。\r\n新しいルールを作成してください。");
  // The views already exist after BuildList, so each gets its handler once and keeps it while
  // FillRow gives it other rules.
  for (const engine::Ref<engine::Object>& row : list.views) {
    if (auto* view = row.get() ? row->GetComponent<RuleViewLobby>() : nullptr) {
      view->onJoin = [window](const RuleInfo& rule) { window->OnButtonJoin(rule); };
    }
  }
  ButtonChild(root, "ButtonCreate", "button_orange", "ルールを作成", 300, 90, 3, 0, -345,
              [window] { window->OnButtonCreate(); });
  BuildBackButton(*window, root);
  return *window;
}

}  // namespace daifugo::lobby
