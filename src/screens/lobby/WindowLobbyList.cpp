/*
 * Drives a sorted list window through the hooks of its derived class. SetViews prepares and counts
 * the entries, switches the empty note and gives the scroll list the count; single rows are filled
 * or hidden in OnSetView, which the list calls back. Starting, re-enabling, room-list updates and
 * tab changes all lead to SetViews.
 */
#include "screens/lobby/WindowLobbyList.h"

#include <tuple>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/ScrollThumb.h"
#include "foundation/ui/TabLobby.h"
#include "foundation/ui/UiBuild.h"
#include "screens/lobby/LobbyScrollBar.h"

namespace daifugo::lobby {

void WindowLobbyList::OnStart() {
  // Set before the first SetViews, which returns at once while the flag is false.
  started = true;
  SetViews();
  // The controller's event holds a reference that can be tested instead of a plain pointer, so an
  // update that comes after the window is gone does nothing.
  engine::Ref<WindowLobbyList> self(this);
  if (LobbyController* c = ctl()) {
    c->onReceivedRoomListUpdate += [self] {
      if (WindowLobbyList* w = self.get()) w->SetViews();
    };
  }
  if (TabLobby* tab = tabSortMatching.get()) tab->onFocus += [this] { OnTab(0); };
  if (TabLobby* tab = tabSortPlayerNum.get()) tab->onFocus += [this] { OnTab(1); };
}

void WindowLobbyList::OnEnable() {
  if (!started) return;
  // SetViews ignores updates while the window is inactive, so the entries are rebuilt before the
  // rows are shown again.
  if (LobbyController* c = ctl()) Rebuild(*c);
  SetViews();
}

void WindowLobbyList::SetViews() {
  LobbyController* c = ctl();
  if (!started || !enabled() || !object().activeInHierarchy() || c == nullptr) return;
  PrepareEntries(*c);
  // Counted after PrepareEntries, since that hook may change the entries.
  const int count = EntryCount(*c);
  if (engine::Object* empty = rootEmpty.get()) empty->SetActive(count == 0);
  if (ScrollList* list = scrollList.get()) list->UpdateRuleViews(count);
}

void WindowLobbyList::OnSetView(engine::Object& row, int index) {
  LobbyController* c = ctl();
  // With 3 entries, indices 0 to 2 are filled, while -1 or 3 hides the row. FillRow relies on this
  // check and indexes directly.
  if (index < 0 || c == nullptr || index >= EntryCount(*c)) {
    row.SetActive(false);
    return;
  }
  row.SetActive(true);
  FillRow(row, *c, index);
}

void WindowLobbyList::OnTab(int sort) {
  LobbyController* c = ctl();
  // The tab numbers 0 and 1 passed in OnStart become Sort values directly, so they must keep
  // matching that enum.
  const auto order = static_cast<LobbyController::Sort>(sort);
  // Focusing the tab of the current order changes nothing, which also keeps the scroll position.
  if (c == nullptr || CurrentSort(*c) == order) return;
  ApplySort(*c, order);
  if (ScrollList* list = scrollList.get()) {
    if (engine::ui::ScrollView* view = list->scrollView.get()) view->ResetPosition();
  }
  SetViews();
}

ScrollList& WindowLobbyList::BuildList(WindowLobbyList& window, engine::Object& root,
                                       const char* rowTemplate, const char* emptyText) {
  using namespace uibuild;
  std::tie(window.tabSortMatching, window.tabSortPlayerNum) = TabLobby::BuildSortTabs(root);
  engine::Object* listRoot = Child(root, "List", 0, 170);
  ScrollList& list = ScrollList::Build(*listRoot, rowTemplate, 7, 620, 520, 120);
  WindowLobbyList* self = &window;
  list.onSetView += [self](engine::Object& row, int index) { self->OnSetView(row, index); };
  window.scrollList = &list;
  window.scrollBar = &LobbyScrollBar::Build(list, 620, 520);
  engine::Object* empty = Child(root, "RootEmpty", 0, 0);
  LabelChild(*empty, "Label", emptyText, 26, 560, 100, 3);
  empty->SetActive(false);
  window.rootEmpty = empty;
  return list;
}

void WindowLobbyList::BuildBackButton(WindowLobbyList& window, engine::Object& root) {
  WindowLobbyList* self = &window;
  uibuild::ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 3, 0, -440,
                       [self] { self->OnButtonBack(); })
      ->object()
      .AddComponent<BackkeyBinding>();
}

}  // namespace daifugo::lobby
