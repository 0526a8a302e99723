// The friend-room list: one row per room the user may enter, ordered by match or by players;
// join a room, create one (through the friend selection) or invite friends.
#pragma once

#include "online/RoomInfoRv.h"
#include "screens/lobby/WindowLobbyList.h"

namespace daifugo::lobby {

class WindowRoomList : public WindowLobbyList {
 public:
  void OnButtonBack() override;
  void OnButtonCreate();
  void OnButtonInvite();
  void OnButtonJoin(const RoomInfoRv& room);

  static WindowRoomList& Build(engine::Object& root);

 protected:
  void Rebuild(LobbyController& c) override { c.CreateRooms(); }
  int EntryCount(const LobbyController& c) const override;
  void FillRow(engine::Object& row, const LobbyController& c, int index) override;
  LobbyController::Sort CurrentSort(const LobbyController& c) const override { return c.roomSort; }
  void ApplySort(LobbyController& c, LobbyController::Sort order) override { c.SortRoom(order); }
};

}  // namespace daifugo::lobby
