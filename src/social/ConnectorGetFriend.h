#pragma once
// "get_friend": the friend lists, unless the stamp sent is current.

#include <functional>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorGetFriend : public AppServerConnector {
 public:
  engine::Task Connect(std::function<void()> onFinish);
};

}  // namespace daifugo
