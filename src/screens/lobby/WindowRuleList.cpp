#include "screens/lobby/WindowRuleList.h"

#include <tuple>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/ScrollThumb.h"
#include "foundation/ui/TabLobby.h"
#include "foundation/ui/UiBuild.h"
#include "records/RankingManager.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyScrollBar.h"
#include "screens/lobby/RuleViewLobby.h"

namespace daifugo::lobby {

void WindowRuleList::OnStart() {
  started = true;
  SetRuleViews();
  engine::Ref<WindowRuleList> self(this);
  if (LobbyController* c = ctl()) {
    c->onReceivedRoomListUpdate += [self] {
      if (WindowRuleList* w = self.get()) w->SetRuleViews();
    };
  }
  if (TabLobby* tab = tabSortMatching.get()) tab->onFocus += [this] { OnTab(0); };
  if (TabLobby* tab = tabSortPlayerNum.get()) tab->onFocus += [this] { OnTab(1); };
}

void WindowRuleList::OnEnable() {
  if (!started) return;
  SetRuleViews();
}

void WindowRuleList::SetRuleViews() {
  LobbyController* c = ctl();
  if (!started || !enabled() || !object().activeInHierarchy() || c == nullptr) return;
  c->SortRule();
  if (engine::Object* empty = rootEmpty.get()) empty->SetActive(c->rules.empty());
  if (ScrollList* list = scrollList.get()) list->UpdateRuleViews(static_cast<int>(c->rules.size()));
}

void WindowRuleList::OnSetView(engine::Object& row, int index) {
  LobbyController* c = ctl();
  if (index < 0 || c == nullptr || index >= static_cast<int>(c->rules.size())) {
    row.SetActive(false);
    return;
  }
  row.SetActive(true);
  const RuleInfo& rule = c->rules[static_cast<std::size_t>(index)];
  RankingManager* ranking = RankingManager::instance();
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
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->selectedRuleInfo.reset();
  c->isOmakase = false;
  c->CloseRuleList();
  c->OpenConfirmRule();
}

void WindowRuleList::OnButtonJoin(const RuleInfo& rule) {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->selectedRuleInfo = rule;
  c->isOmakase = false;
  c->CloseRuleList();
  c->OpenConfirmRule();
}

void WindowRuleList::OnTab(int sort) {
  LobbyController* c = ctl();
  const auto order = static_cast<LobbyController::Sort>(sort);
  if (c == nullptr || c->ruleSort == order) return;
  c->ruleSort = order;
  if (ScrollList* list = scrollList.get()) {
    if (engine::ui::ScrollView* view = list->scrollView.get()) view->ResetPosition();
  }
  SetRuleViews();
}

WindowRuleList& WindowRuleList::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowRuleList>();
  std::tie(window->tabSortMatching, window->tabSortPlayerNum) = TabLobby::BuildSortTabs(root);
  engine::Object* listRoot = Child(root, "List", 0, 170);
  RuleViewLobby::RegisterTemplate();
  ScrollList& list = ScrollList::Build(*listRoot, RuleViewLobby::kTemplate, 7, 620, 520, 120);
  for (const engine::Ref<engine::Object>& row : list.views) {
    if (auto* view = row.get() ? row->GetComponent<RuleViewLobby>() : nullptr) {
      view->onJoin = [window](const RuleInfo& rule) { window->OnButtonJoin(rule); };
    }
  }
  list.onSetView += [window](engine::Object& row, int index) { window->OnSetView(row, index); };
  window->scrollList = &list;
  window->scrollBar = &LobbyScrollBar::Build(list, 620, 520);
  engine::Object* empty = Child(root, "RootEmpty", 0, 0);
  LabelChild(*empty, "Label", "参加できるルールがありません。\r\n新しいルールを作成してください。",
             26, 560, 100, 3);
  empty->SetActive(false);
  window->rootEmpty = empty;
  ButtonChild(root, "ButtonCreate", "button_orange", "ルールを作成", 300, 90, 3, 0, -345,
              [window] { window->OnButtonCreate(); });
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 3, 0, -440,
              [window] { window->OnButtonBack(); })
      ->object()
      .AddComponent<BackkeyBinding>();
  return *window;
}

}  // namespace daifugo::lobby
