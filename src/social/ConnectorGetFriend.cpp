/*
 * Requests the friend lists with the stamp FriendsManager holds when the form is filled, and hands
 * the answer back to the same manager's ParseResponse.
 */
#include "social/ConnectorGetFriend.h"

#include "social/FriendsManager.h"

namespace daifugo {

engine::Task ConnectorGetFriend::Connect(std::function<void()> onFinish) {
  engine::Task request = AppServerConnector::Connect(
      "get_friend",
      [](MessagePackData& form) {
        form.Set("friend_stamp", FriendsManager::instance()->timeStamp);
      },
      [](const MessagePackData& answer) { FriendsManager::instance()->ParseResponse(answer); },
      std::move(onFinish));
  co_await request;
}

}  // namespace daifugo
