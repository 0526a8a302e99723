/*
 * Supplies the controller's rooms as list entries and turns the buttons into controller calls.
 * Joining and creating differ in selectedRoomInfo: joining stores the room and opens the rule
 * confirmation, while creating empties it and goes through the friend selection first.
 */
#include "screens/lobby/WindowRoomList.h"

#include "engine/ui/Button.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/UiBuild.h"
#include "screens/lobby/RoomViewFriend.h"

namespace daifugo::lobby {

int WindowRoomList::EntryCount(const LobbyController& c) const {
  return static_cast<int>(c.rooms.size());
}

void WindowRoomList::FillRow(engine::Object& row, const LobbyController& c, int index) {
  if (auto* view = row.GetComponent<RoomViewFriend>()) {
    // The index was checked against EntryCount in OnSetView, so the cast and the access stay in
    // range.
    view->SetRoom(c.rooms[static_cast<std::size_t>(index)]);
  }
}

void WindowRoomList::OnButtonBack() {
  if (LobbyController* c = ctl()) c->GoToTitle();
}

void WindowRoomList::OnButtonCreate() {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  // Emptied so that a room picked earlier is not carried into the creation of a new one.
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

WindowRoomList& WindowRoomList::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowRoomList>();
  RoomViewFriend::RegisterTemplate();
  ScrollList& list =
      BuildList(*window, root, RoomViewFriend::kTemplate,
                "参加できる友達の部屋がありません。\r\n新しい部屋を作成してください。");
  // Handlers are attached once, to the row views the list has already built. FillRow later changes
  // just the room of a view, and the handler receives the room as its argument, so nothing is
  // rewired on scrolling.
  for (const engine::Ref<engine::Object>& row : list.views) {
    if (auto* view = row.get() ? row->GetComponent<RoomViewFriend>() : nullptr) {
      view->onJoin = [window](const RoomInfoRv& room) { window->OnButtonJoin(room); };
    }
  }
  ButtonChild(root, "ButtonCreate", "button_orange", "部屋を作る", 260, 90, 3, -145, -345,
              [window] { window->OnButtonCreate(); });
  ButtonChild(root, "ButtonInvite", "button_green", "友達を誘う", 260, 90, 3, 145, -345,
              [window] { window->OnButtonInvite(); });
  BuildBackButton(*window, root);
  return *window;
}

}  // namespace daifugo::lobby
