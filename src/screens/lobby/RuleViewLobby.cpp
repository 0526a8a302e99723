/*
 * Shows one rule of the nationwide list as a row and reports a press on its join button. Build
 * creates the labels and the button, SetRule copies the rule and fills the labels, and
 * OnButtonJoin passes the copy to onJoin. The row makes no decision about joining itself.
 */
#include "screens/lobby/RuleViewLobby.h"

#include "engine/Templates.h"
#include "engine/ui/Label.h"
#include "foundation/ui/UiBuild.h"
#include "rules/RateOfSameRule.h"
#include "screens/lobby/LobbyTexts.h"
#include "screens/lobby/RuleSummary.h"

namespace daifugo::lobby {

void RuleViewLobby::SetRule(const RuleInfo& info, bool isEventRule) {
  // The row keeps its own copy, so a later press does not depend on the caller's object still
  // existing.
  rule = info;
  if (engine::ui::Label* l = ruleMatchingPer.get()) {
    // The percent is derived from the rate that came with the rule info, not from comparing the
    // rules here.
    l->SetText(LobbyTexts::Percent(RateOfSameRule::GetPercent(info.rateOfSameRule)));
  }
  if (engine::ui::Label* l = playerNum.get()) {
    l->SetText(LobbyTexts::RulePlayers(isEventRule, info.connectedPlayers));
  }
  if (engine::ui::Label* l = ruleSummary.get()) l->SetText(RuleSummary::Text(info.rule));
}

void RuleViewLobby::OnButtonJoin() {
  // A row with no rule yet, or without a handler, ignores the press.
  if (rule && onJoin) onJoin(*rule);
}

void RuleViewLobby::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void RuleViewLobby::Build(engine::Object& root) {
  using namespace uibuild;
  auto* row = root.AddComponent<RuleViewLobby>();
  SpriteChild(root, "Base", "ui", "list_player_base", 600, 110, 0);
  engine::ui::Label* percent = LabelChild(root, "MatchingPer", "", 34, 120, 50, 2, -225, 0);
  percent->SetColor({0.18f, 0.5f, 0.88f, 1});
  row->ruleMatchingPer = percent;
  engine::ui::Label* summary = LabelChild(root, "Summary", "", 18, 280, 60, 2, -40, 18);
  summary->SetColor(kTextDark);
  row->ruleSummary = summary;
  engine::ui::Label* players = LabelChild(root, "PlayerNum", "", 22, 280, 36, 2, -40, -30);
  players->SetColor(kTextDark);
  row->playerNum = players;
  // The handler may hold a plain pointer because the row sits on root, the parent of this button.
  ButtonChild(root, "ButtonJoin", "button_orange", "参加", 140, 76, 2, 215, 0,
              [row] { row->OnButtonJoin(); });
}

}  // namespace daifugo::lobby
