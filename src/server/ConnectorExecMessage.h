#pragma once
// "exec_message": marks operator notices as read.

#include <vector>

#include "server/AppServerConnector.h"
#include "server/AppServerData.h"

namespace daifugo {

class ConnectorExecMessage : public AppServerConnector {
 public:
  engine::Task Connect(std::vector<AppServerData::Message> messages);
};

}  // namespace daifugo
