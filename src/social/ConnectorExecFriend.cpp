/*
 * Sends one friend request with the win and lose counts given by the caller, and passes the answer
 * to FriendsManager::ParseResponse.
 */
#include "social/ConnectorExecFriend.h"

#include "social/FriendsManager.h"

namespace daifugo {

engine::Task ConnectorExecFriend::Connect(TargetType targetType, std::string uniqueId,
                                          std::int32_t win, std::int32_t lose,
                                          std::function<void()> onFinish) {
  engine::Task request = AppServerConnector::Connect(
      "exec_friend",
      [=](MessagePackData& form) {
        form.Set("target_user_id", uniqueId);
        // The enum's number is what is sent, so Accept travels as 10; renumbering the enum would
        // change the request.
        form.Set("target_type", static_cast<std::int32_t>(targetType));
        form.Set("win", win);
        form.Set("lose", lose);
      },
      [](const MessagePackData& answer) { FriendsManager::instance()->ParseResponse(answer); },
      std::move(onFinish));
  co_await request;
}

}  // namespace daifugo
