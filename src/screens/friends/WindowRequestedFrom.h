// A friend request the user received: accept it (the new-friend window follows), reject it
// (with the offer to block the sender) or put it on hold (it stays pending, without notice).
#pragma once

#include <string_view>

#include "screens/friends/WindowFriend.h"
#include "social/FriendsManager.h"

namespace daifugo {

class WindowRequestedFrom : public WindowFriend {
 public:
  static constexpr std::string_view kBlockQuestion =
      "申請を削除しました。\r\nこのプレイヤーをブロックしますか？\r\nブロックすると\r\n友達申請は届かなくなります。";

  void OnButtonAccept();
  void OnButtonReject();
  void OnButtonHold();

  static void Build(engine::Object& root);

 private:
  void OnAccepted(FriendsManager::Result result);
  void OnRejected(FriendsManager::Result result);
  // A refusal: the server's text; OK closes this window.
  void ShowRefusal();
};

}  // namespace daifugo
