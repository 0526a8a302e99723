// The friend search: a friend-id input with its search, and the recent opponents (neither
// blocked nor friends, newest first) with markers for pending requests. A found or picked
// player goes to the request window, whose back action shows this window again as it was.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "records/HistoryPlayer.h"
#include "screens/friends/PlayerRowList.h"
#include "screens/friends/PlayerViewFriends.h"
#include "social/FriendInfoRv.h"
#include "social/SearchFriend.h"

namespace daifugo {

class BlockListManager;
class FriendsController;
class FriendsManager;

class WindowSearch : public engine::Component {
 public:
  struct Opponent {
    HistoryPlayer player;
    PlayerViewFriends::Type type = PlayerViewFriends::Type::Normal;
  };

  engine::Ref<PlayerRowList> rowList;
  engine::Ref<SearchFriend> searchFriend;
  engine::Ref<FriendsController> ctl;

  // Shows the window, hands the search the scene's overlay and dialog, fills the opponents.
  void Open();
  void OnButtonSearch();
  void OnButtonClose() { object().SetActive(false); }
  // Shows the window again with its input and rows as they were.
  void ShowAgain() { object().SetActive(true); }

  // The recent opponents to list: without blocked players and friends, newest first.
  static std::vector<Opponent> RecentOpponents(const std::vector<HistoryPlayer>& history,
                                               const FriendsManager& friends,
                                               const BlockListManager& blocks);

  static void Build(engine::Object& root);

 private:
  void FillOpponents();
  void OnClickRow(PlayerViewFriends& row);
  void OnFound(const FriendInfoRv& found);
  FriendsController* controller();
};

}  // namespace daifugo
