// The friend picker of the invitation window: one row per friend who may enter the room,
// all selected at first, a counter "selected/all", select-all and select-none. The rows are
// made at the first opening and keep their selection while the window lives.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "social/FriendInfoRv.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
}  // namespace engine::ui

namespace daifugo {

class FriendViewLobby;
class RoomInfoRv;

class WindowFriendListPN : public engine::Component {
 public:
  // The rows' clipping panel: over the invitation window's own panel.
  static constexpr int kPanelDepth = 91;

  engine::Ref<engine::Object> rootFriendViews;
  engine::Ref<engine::ui::Grid> friendsGrid;
  engine::Ref<engine::ui::ScrollView> scrollView;
  engine::Ref<engine::ui::Label> selectedNum;
  std::vector<engine::Ref<FriendViewLobby>> friendViews;

  void Open(const RoomInfoRv& room, bool passwordRoom);
  void Close() { object().SetActive(false); }
  void OnButtonSellectAll() { SelectAll(true); }
  void OnButtonSellectNone() { SelectAll(false); }
  void NotifyChangePermission() { UpdateSelectedNum(); }
  // The user ids of the selected rows, in row order.
  std::vector<std::int32_t> GetSelectedPlayerId() const;

  // The friends a room admits: all in a password room or a room open to every friend, else
  // those among the room's admitted ids, in list order.
  static std::vector<FriendInfoRv> Invitable(const std::vector<FriendInfoRv>& friends,
                                             const RoomInfoRv& room, bool passwordRoom);

  // The picker's parts on `root`; its buttons call the window that owns it through these.
  struct Buttons {
    std::function<void()> back;
    std::function<void()> send;
  };
  static WindowFriendListPN& Build(engine::Object& root, Buttons buttons);

 protected:
  void OnMessage(std::string_view method, std::string_view argument) override;

 private:
  void SelectAll(bool selected);
  void UpdateSelectedNum();
};

}  // namespace daifugo
