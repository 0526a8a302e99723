// The friend-room list: one row per room the user may enter, ordered by match or by players;
// join a room, create one (through the friend selection) or invite friends.
#pragma once

#include "engine/Ref.h"
#include "online/RoomInfoRv.h"
#include "screens/lobby/WindowLobby.h"

namespace daifugo {
class ScrollList;
class ScrollThumb;
class TabLobby;
}  // namespace daifugo

namespace daifugo::lobby {

class WindowRoomList : public WindowLobby {
 public:
  engine::Ref<engine::Object> rootEmpty;
  engine::Ref<TabLobby> tabSortMatching;
  engine::Ref<TabLobby> tabSortPlayerNum;
  engine::Ref<ScrollList> scrollList;
  engine::Ref<ScrollThumb> scrollBar;

  void Open() { object().SetActive(true); }
  void Close() { object().SetActive(false); }
  void SetRoomViews();
  void OnSetView(engine::Object& row, int index);
  void OnButtonBack();
  void OnButtonCreate();
  void OnButtonInvite();
  void OnButtonJoin(const RoomInfoRv& room);
  void OnTab(int sort);

  static WindowRoomList& Build(engine::Object& root);

 protected:
  void OnStart() override;
  void OnEnable() override;
};

}  // namespace daifugo::lobby
