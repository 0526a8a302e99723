// The friends screen's two lists on a pair of tabs: the friend list (received requests, sent
// requests, then friends) and the block list. Each list fills itself when its tab is shown
// and again whenever its manager replaces the list while shown.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "foundation/ui/TabLobby.h"
#include "screens/friends/PlayerRowList.h"
#include "screens/friends/PlayerViewFriends.h"

namespace daifugo {

class BlockView;
class FriendsController;

class WindowFriendBlockList : public engine::Component {
 public:
  engine::Ref<TabLobby> tabFriend;
  engine::Ref<TabLobby> tabBlock;
  engine::Ref<engine::Object> friendsView;
  engine::Ref<engine::Object> blockView;
  engine::Ref<PlayerRowList> friendRows;
  engine::Ref<PlayerRowList> blockRows;
  engine::Ref<FriendsController> ctl;

  void ShowFriends();
  void ShowBlocks();
  // Each does nothing while its view is hidden.
  void UpdateFriends();
  void UpdateBlocks();

  // The list on `root`, its tabs and counters (the controller is set by the scene).
  static WindowFriendBlockList& Build(engine::Object& root);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnClickFriend(PlayerViewFriends& row);
  void OnClickBlock(BlockView& row);
  engine::EventHandle friendsHandle_ = 0;
  engine::EventHandle blocksHandle_ = 0;
};

}  // namespace daifugo
