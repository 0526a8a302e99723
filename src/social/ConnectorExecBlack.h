#pragma once
// "exec_black": blocks or unblocks one player; the answer brings the new block list.

#include <cstdint>
#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecBlack : public AppServerConnector {
 public:
  enum class Status { On = 1, Off = 2 };
  enum class Reason { Other = 0, Chat = 1, Delay = 2, Name = 3, Icon = 4 };

  engine::Task Connect(Status status, std::string targetUserId, Reason reason, std::string gameId);
};

}  // namespace daifugo
