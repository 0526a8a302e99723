#include "screens/lobby/WindowRoomList.h"

#include <tuple>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/ScrollThumb.h"
#include "foundation/ui/TabLobby.h"
#include "foundation/ui/UiBuild.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyScrollBar.h"
#include "screens/lobby/RoomViewFriend.h"

namespace daifugo::lobby {

void WindowRoomList::OnStart() {
  started = true;
  SetRoomViews();
  engine::Ref<WindowRoomList> self(this);
  if (LobbyController* c = ctl()) {
    c->onReceivedRoomListUpdate += [self] {
      if (WindowRoomList* w = self.get()) w->SetRoomViews();
    };
  }
  if (TabLobby* tab = tabSortMatching.get()) tab->onFocus += [this] { OnTab(0); };
  if (TabLobby* tab = tabSortPlayerNum.get()) tab->onFocus += [this] { OnTab(1); };
}

void WindowRoomList::OnEnable() {
  if (!started) return;
  if (LobbyController* c = ctl()) c->CreateRooms();
  SetRoomViews();
}

void WindowRoomList::SetRoomViews() {
  LobbyController* c = ctl();
  if (!started || !enabled() || !object().activeInHierarchy() || c == nullptr) return;
  if (engine::Object* empty = rootEmpty.get()) empty->SetActive(c->rooms.empty());
  if (ScrollList* list = scrollList.get()) list->UpdateRuleViews(static_cast<int>(c->rooms.size()));
}

void WindowRoomList::OnSetView(engine::Object& row, int index) {
  LobbyController* c = ctl();
  if (index < 0 || c == nullptr || index >= static_cast<int>(c->rooms.size())) {
    row.SetActive(false);
    return;
  }
  row.SetActive(true);
  if (auto* view = row.GetComponent<RoomViewFriend>()) {
    view->SetRoom(c->rooms[static_cast<std::size_t>(index)]);
  }
}

void WindowRoomList::OnButtonBack() {
  if (LobbyController* c = ctl()) c->GoToTitle();
}

void WindowRoomList::OnButtonCreate() {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->selectedRoomInfo.reset();
  c->CloseRoomList();
  c->OpenFriendList();
}

void WindowRoomList::OnButtonInvite() {
  if (LobbyController* c = ctl()) c->InviteFriend();
}

void WindowRoomList::OnButtonJoin(const RoomInfoRv& room) {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->selectedRoomInfo = room;
  c->CloseRoomList();
  c->OpenConfirmRule();
}

void WindowRoomList::OnTab(int sort) {
  LobbyController* c = ctl();
  const auto order = static_cast<LobbyController::Sort>(sort);
  if (c == nullptr || c->roomSort == order) return;
  c->SortRoom(order);
  if (ScrollList* list = scrollList.get()) {
    if (engine::ui::ScrollView* view = list->scrollView.get()) view->ResetPosition();
  }
  SetRoomViews();
}

WindowRoomList& WindowRoomList::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowRoomList>();
  std::tie(window->tabSortMatching, window->tabSortPlayerNum) = TabLobby::BuildSortTabs(root);
  engine::Object* listRoot = Child(root, "List", 0, 170);
  RoomViewFriend::RegisterTemplate();
  ScrollList& list = ScrollList::Build(*listRoot, RoomViewFriend::kTemplate, 7, 620, 520, 120);
  for (const engine::Ref<engine::Object>& row : list.views) {
    if (auto* view = row.get() ? row->GetComponent<RoomViewFriend>() : nullptr) {
      view->onJoin = [window](const RoomInfoRv& room) { window->OnButtonJoin(room); };
    }
  }
  list.onSetView += [window](engine::Object& row, int index) { window->OnSetView(row, index); };
  window->scrollList = &list;
  window->scrollBar = &LobbyScrollBar::Build(list, 620, 520);
  engine::Object* empty = Child(root, "RootEmpty", 0, 0);
  LabelChild(*empty, "Label",
             "参加できる友達の部屋がありません。\r\n新しい部屋を作成してください。", 26, 560, 100,
             3);
  empty->SetActive(false);
  window->rootEmpty = empty;
  ButtonChild(root, "ButtonCreate", "button_orange", "部屋を作る", 260, 90, 3, -145, -345,
              [window] { window->OnButtonCreate(); });
  ButtonChild(root, "ButtonInvite", "button_green", "友達を誘う", 260, 90, 3, 145, -345,
              [window] { window->OnButtonInvite(); });
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 3, 0, -440,
              [window] { window->OnButtonBack(); })
      ->object()
      .AddComponent<BackkeyBinding>();
  return *window;
}

}  // namespace daifugo::lobby
