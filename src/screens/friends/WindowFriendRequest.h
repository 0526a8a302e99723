// Asks whether to send a friend request to a player found by id or picked from the recent
// opponents: request (the outcome in the scene's dialog), block (the reason window follows),
// or back (the back action it was opened with runs once).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "screens/friends/WindowFriend.h"
#include "social/FriendInfoRv.h"
#include "social/RequestFriend.h"

namespace daifugo {

class WindowFriendRequest : public WindowFriend {
 public:
  static constexpr std::string_view kFoundMessage =
      "以下のプレイヤーが見つかりました。\r\n友達申請をしますか。";
  static constexpr std::string_view kHistoryMessage = "以下のプレイヤーに\r\n友達申請をしますか。";

  engine::Ref<engine::ui::Label> message;
  engine::Ref<RequestFriend> requestFriend;
  std::function<void()> onBack;

  void OpenFound(const FriendInfoRv& found, std::function<void()> back);
  void OpenHistory(const std::string& uniqueId, const std::string& userName,
                   const std::string& friendId, std::function<void()> back);
  void OnButtonRequest();
  void OnButtonBack();
  void OnButtonBlock();

  static void Build(engine::Object& root);

 private:
  void Show(std::string_view text, std::function<void()> back);
  void OnResult(FriendsManager::Result result);
};

}  // namespace daifugo
