/*
 * Lists the friends who can be invited to a room as selectable rows and reports the ids chosen.
 * Build lays out the window, takes the back and send actions from its caller and leaves the window
 * inactive. Open shows it and creates the rows. The selection lives in the rows' permission flags:
 * SelectAll sets them, GetSelectedPlayerId collects them, and the counter label is worked out from
 * them.
 */
#include "screens/push/WindowFriendListPN.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/UiBuild.h"
#include "online/RoomInfoRv.h"
#include "screens/FriendPickerRows.h"
#include "social/FriendViewLobby.h"
#include "social/FriendsManager.h"

namespace daifugo {
namespace {

// Padding to four digits makes name order equal index order up to 9999: "0002" comes before
// "0010", whereas "10" would come before "2".
std::string RowName(std::size_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "%04zu", index);
  return name;
}

}  // namespace

std::vector<FriendInfoRv> WindowFriendListPN::Invitable(const std::vector<FriendInfoRv>& friends,
                                                        const RoomInfoRv& room, bool passwordRoom) {
  const auto& host = room.hostData();
  // Password rooms, rooms without host data and rooms open to all are not filtered. Otherwise only
  // admitted friends remain: with admitted ids {3, 8}, friends "3" and "5" give just "3".
  if (passwordRoom || !host || RoomInfoRv::IsPermissionAll(host->properties)) return friends;
  const std::vector<std::int32_t> admitted = RoomInfoRv::GetPermission(host->properties);
  std::vector<FriendInfoRv> out;
  for (const FriendInfoRv& f : friends) {
    // Friend ids are text and admitted ids are numbers, hence the conversion. uniqueId must be a
    // decimal number within int range, because stoi throws on anything else.
    if (std::find(admitted.begin(), admitted.end(), std::stoi(f.uniqueId)) != admitted.end()) {
      out.push_back(f);
    }
  }
  return out;
}

void WindowFriendListPN::Open(const RoomInfoRv& room, bool passwordRoom) {
  object().SetActive(true);
  // Rows are created only while there are none. Opening again keeps the existing rows with their
  // selection and does not look at the room; an empty list is tried again.
  if (friendViews.empty()) {
    const FriendsManager* friends = FriendsManager::instance();
    engine::Object* parent = rootFriendViews.get();
    if (friends != nullptr && parent != nullptr) {
      for (const FriendInfoRv& f : Invitable(friends->friends, room, passwordRoom)) {
        auto* row = CreateTemplate::Create<FriendViewLobby>(parent, FriendViewLobby::kTemplate);
        // Named before being added, so the first row is "0000".
        row->object().SetName(RowName(friendViews.size()));
        friendViews.emplace_back(row);
        // The row is handed this object, whose OnMessage handles the row's notify message.
        row->SetFriend(f, true, &object());
      }
    }
    // Laid out once all rows are in place, and only then is the scroll position reset.
    if (engine::ui::Grid* grid = friendsGrid.get()) grid->Reposition();
    if (engine::ui::ScrollView* view = scrollView.get()) view->ResetPosition();
  }
  UpdateSelectedNum();
}

void WindowFriendListPN::OnMessage(std::string_view method, std::string_view /*argument*/) {
  if (method == FriendViewLobby::kNotifyMessage) NotifyChangePermission();
}

std::vector<std::int32_t> WindowFriendListPN::GetSelectedPlayerId() const {
  std::vector<std::int32_t> ids;
  for (const engine::Ref<FriendViewLobby>& ref : friendViews) {
    const FriendViewLobby* row = ref.get();
    // Rows that no longer exist are skipped; the ids come out in row order.
    if (row != nullptr && row->permissionFlag) ids.push_back(std::stoi(row->friendInfo.uniqueId));
  }
  return ids;
}

void WindowFriendListPN::SelectAll(bool selected) {
  for (const engine::Ref<FriendViewLobby>& ref : friendViews) {
    if (FriendViewLobby* row = ref.get()) row->SetPermission(selected);
  }
  // The counter is refreshed once after all rows have changed.
  UpdateSelectedNum();
}

void WindowFriendListPN::UpdateSelectedNum() {
  if (engine::ui::Label* label = selectedNum.get()) {
    // Three rows chosen out of twelve reads "3/12".
    label->SetText(std::to_string(GetSelectedPlayerId().size()) + "/" +
                   std::to_string(friendViews.size()));
  }
}

WindowFriendListPN& WindowFriendListPN::Build(engine::Object& root, Buttons buttons) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowFriendListPN>();
  FriendViewLobby::RegisterTemplate();
  constexpr float kTop = 250;
  constexpr float kHeight = 560;
  LabelChild(root, "Title", "招待する友達を選んでください", 30, 560, 50, 3, 0, 360);
  window->selectedNum = LabelChild(root, "SelectedNum", "", 30, 200, 50, 3, 0, 300);
  // Its panel over the window it sits in.
  const FriendPickerRows list = FriendPickerRows::Build(root, kTop, kHeight, kPanelDepth);
  window->scrollView = list.view;
  window->rootFriendViews = list.rows;
  window->friendsGrid = list.grid;
  // The select buttons reach the window through a Ref and do nothing once it is gone.
  const engine::Ref<WindowFriendListPN> self(window);
  ButtonChild(root, "ButtonSellectAll", "button_blue", "全て選択", 240, 76, 3, -150, -360, [self] {
    if (self) self->OnButtonSellectAll();
  });
  ButtonChild(root, "ButtonSellectNone", "button_blue", "全て解除", 240, 76, 3, 150, -360, [self] {
    if (self) self->OnButtonSellectNone();
  });
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 3, -150, -455,
              std::move(buttons.back));
  ButtonChild(root, "ButtonSend", "button_orange", "送信", 220, 80, 3, 150, -455,
              std::move(buttons.send));
  // Stays hidden until Open activates it.
  root.SetActive(false);
  return *window;
}

}  // namespace daifugo
