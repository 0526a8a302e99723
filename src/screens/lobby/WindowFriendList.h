// The friend selection of a new friends room: one row per friend, each allowed in or not, a
// counter "selected/all", select-all and select-none, and next (at least one friend chosen).
#pragma once

#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "screens/lobby/WindowLobby.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
}  // namespace engine::ui

namespace daifugo {
class FriendViewLobby;
class ScrollThumb;
}  // namespace daifugo

namespace daifugo::lobby {

class WindowFriendList : public WindowLobby {
 public:
  std::vector<engine::Ref<FriendViewLobby>> friendViews;
  engine::Ref<engine::Object> rootFriendViews;
  engine::Ref<engine::ui::Grid> friendsGrid;
  engine::Ref<engine::ui::ScrollView> scrollView;
  // The visible vertical scroll bar (alpha 1 only while the rows can scroll).
  engine::Ref<ScrollThumb> scrollBar;
  engine::Ref<engine::ui::Label> selectedNum;
  engine::Ref<engine::Object> buttonSellectAll;
  engine::Ref<engine::Object> buttonSellectNone;

  void Open() { object().SetActive(true); }
  void Close() { object().SetActive(false); }
  void NotifyChangePermission(FriendViewLobby& row);
  void UpdateSelectedNum();
  void OnButtonBack();
  void OnButtonNext();
  void OnButtonSelectAll();
  void OnButtonSelectNone();
  int SelectedCount() const;

  // White and touchable, or gray and untouchable; widgets named "Add" keep their colour.
  static void SetButtonEnabled(engine::Object& button, bool enabled);

  static WindowFriendList& Build(engine::Object& root);

 protected:
  void OnStart() override;
  void OnMessage(std::string_view method, std::string_view argument) override;
};

}  // namespace daifugo::lobby
