#pragma once
// "get_user_list": finds users by friend id, or by transfer name and code.

#include <functional>
#include <string>
#include <vector>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorGetUserList : public AppServerConnector {
 public:
  struct Player {
    std::string uniqueId;
    std::string name;
    std::string friendId;
    std::string userCode;
  };

  engine::Task ConnectByFriendId(std::string friendId, std::function<void()> onFinish);
  engine::Task ConnectByInheritCode(std::string inheritName, std::string inheritCode,
                                    std::function<void()> onFinish);

  const std::vector<Player>& founds() const { return founds_; }
  // The first user found, or null.
  const Player* found() const { return founds_.empty() ? nullptr : &founds_.front(); }

 private:
  engine::Task Search(ActionMsgPack form, std::function<void()> onFinish);
  void ReadAnswer(const MessagePackData& answer);

  std::vector<Player> founds_;
};

}  // namespace daifugo
