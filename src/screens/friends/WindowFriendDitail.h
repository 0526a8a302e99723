// A confirmed friend: back, or end the friendship after a question.
#pragma once

#include <string_view>

#include "screens/friends/WindowFriend.h"
#include "social/FriendsManager.h"

namespace daifugo {

class WindowFriendDitail : public WindowFriend {
 public:
  static constexpr std::string_view kQuestion =
      "友達を解除しますか？\r\n友達を解除すると\r\n友達リストに表示されなくなります。\r\n相手に通知されませんが\r\n相手の友達リストに\r\nあなたが表示されなくなります。";
  static constexpr std::string_view kRemoved = "友達を解除しました。";

  void OnButtonBack() { Close(); }
  void OnButtonDelete();

  static void Build(engine::Object& root);

 private:
  void EndFriendship();
};

}  // namespace daifugo
