#pragma once
// "exec_status": changes the nickname; the answer's name becomes the account's.

#include <string>

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorExecStatus : public AppServerConnector {
 public:
  engine::Task Connect(std::string nickname);
};

}  // namespace daifugo
