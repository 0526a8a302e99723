#pragma once
// "exec_friend": one change of the friend graph; the answer brings the new lists.

#include <cstdint>
#include <functional>
#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecFriend : public AppServerConnector {
 public:
  enum class TargetType { Apply = 1, Cancel = 2, Reject = 3, Accept = 10, Delete = 20 };

  engine::Task Connect(TargetType targetType, std::string uniqueId, std::int32_t win,
                       std::int32_t lose, std::function<void()> onFinish);
};

}  // namespace daifugo
