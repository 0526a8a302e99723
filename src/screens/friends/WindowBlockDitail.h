// A blocked player: back, or unblock after a question (the window closes when that worked).
#pragma once

#include <string_view>

#include "screens/friends/WindowFriend.h"
#include "social/BlockListManager.h"

namespace daifugo {

class WindowBlockDitail : public WindowFriend {
 public:
  static constexpr std::string_view kQuestion =
      "ブロックを解除しますか？\r\nブロックを解除すると\r\n対戦相手としてマッチング\r\nできるようになります。";

  using WindowFriend::Open;
  // The card with the player's id and name (no friend id).
  void Open(const BlockListManager::PlayerInfo& info);
  void OnButtonBack() { Close(); }
  void OnButtonDelete();

  static void Build(engine::Object& root);
};

}  // namespace daifugo
